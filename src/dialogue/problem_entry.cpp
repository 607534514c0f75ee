// Problem entry: G(s) and H(s) typed at the keyboard, factored (roots and a
// gain term), unfactored (orders and coefficients) or, for H(s), unity
// feedback.
//
// Every answer is read list-directed straight into its field of the run
// state, so a null answer keeps what the field held. An order outside 0 to
// 100, a factored polynomial of more than 100 roots, or an open loop G(s)H(s)
// above order 100 is refused with a message and asked again.
#include <algorithm>
#include <initializer_list>
#include <span>

#include "dialogue/dialogue.h"
#include "dialogue/entry_limits.h"
#include "numerics/polynomial_algebra.h"
#include "textio/textio.h"

namespace rl::dialogue {
namespace {

using textio::InItem;
using textio::kConsole;
using textio::Layout;
using textio::TextIO;

// What every question of the entry is asked through.
struct Asking {
  TextIO& io;
  Questions& q;
  RunState& st;
};

// The messages of one transfer function; G and H differ in small ways.
struct Messages {
  Layout numOrder, numCoefficients, denOrder, denCoefficients;
  Layout realZeros, theRealZeros, zeroPairs, theZeroPairs;
  Layout realPoles, theRealPoles, polePairs, thePolePairs;
};

constexpr Messages kG = {
    R"L(2X,"M= ORDER OF NUMERATOR OF G(S)")L",
    R"L(2X,"COEFFICIENTS OF NUMERATOR OF G: B(M),B(M-1),...,B(0)")L",
    R"L(2X,"N= ORDER OF DENOMINATOR OF G(S)")L",
    R"L(2X,"COEFFICIENTS OF DENOMINATOR OF G: A(N),A(N-1),","...,A(0)")L",
    R"L(2X,"NUMBER OF REAL ZEROS OF G")L",
    R"L(2X,"THE ",I2," REAL ZEROS OF G")L",
    R"L(2X,"NUMBER OF PAIRS OF COMPLEX ZEROS OF G")L",
    R"L(2X,"THE ",I2," PAIRS OF COMPLEX ZEROS OF G.",/,)L"
    R"L(7X,"ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)")L",
    R"L(2X,"NUMBER OF REAL POLES OF G")L",
    R"L(2X,"THE ",I2," REAL POLES OF G")L",
    R"L(2X,"NUMBER OF PAIRS OF COMPLEX POLES OF G")L",
    R"L(2X,"THE ",I2," PAIRS OF COMPLEX POLES OF G.",/,)L"
    R"L(7X,"ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)")L",
};

constexpr Messages kH = {
    R"L(2X,"M=ORDER OF NUMERATOR OF H(S)")L",
    R"L(2X,"COEFFICIENTS OF NUMERATOR OF H: C(M),C(M-1),...,C(0)")L",
    R"L(2X,"N=ORDER OF DENOMINATOR OF H(S)")L",
    R"L(2X,"COEFFICIENTS OF DENOMINATOR OF H: A(N),","A(N-1),...,A(0)")L",
    R"L(2X,"NUMBER OF REAL ZEROS OF H")L",
    R"L(2X,"THE ",I2," REAL ZEROS OF H")L",
    R"L(2X,"NUMBER OF PAIRS OF COMPLEX ZEROS OF H")L",
    R"L(2X,"THE ",I2," PAIRS OF COMPLEX ZEROS OF H.",/,)L"
    R"L(7X,"ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)")L",
    R"L(2X,"NUMBER OF REAL POLES OF H")L",
    R"L(2X,"THE ",I2," REAL POLES OF H")L",
    R"L(2X,"NUMBER OF PAIRS OF COMPLEX POLES OF H")L",
    R"L(2X,"THE ",I2," PAIRS OF COMPLEX POLES OF H.",/,)L"
    R"L(7X,"ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)")L",
};

constexpr Layout kGForm =
    R"L(2X,"FORM OF TRANSFER FUNCTION G(S):",/,)L"
    R"L(7X,"1= FACTORED"," (POLES AND ZEROS SPECIFIED)",/,)L"
    R"L(7X,"2= UNFACTORED "," (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)")L";
constexpr Layout kHForm =
    R"L(2X,"FORM OF TRANSFER FUNCTION H(S):",/,)L"
    R"L(7X,"1=FACTORED","(POLES AND ZEROS SPECIFIED)",/,)L"
    R"L(7X,"2=UNFACTORED","(COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)",/,)L"
    R"L(7X,"3=H(S) IS ONE(UNITY FEEDBACK)")L";
constexpr Layout kGainTerm = R"L(2X,"GAIN TERM")L";

constexpr Layout kOrderRefused = R"L(2X,"ORDER MUST BE 0 TO 100")L";
constexpr Layout kRootsRefused = R"L(2X,"TOO MANY ROOTS - AT MOST 100 IN ALL")L";
constexpr Layout kOpenLoopRefused = R"L(2X,"G(S)H(S) ORDER ABOVE 100 - ENTER THE PROBLEM AGAIN")L";

// A message and the answer read list-directed under it, as one question.
void askListDirected(Asking& a, const Layout& message, std::initializer_list<InItem> items) {
  a.q.ask([&] { a.io.writeFormatted(kConsole, message); },
          [&] { a.io.readListDirected(kConsole, items); });
}

// Asks for an order until it is one the coefficient slots can hold.
void askOrder(Asking& a, const Layout& question, std::int16_t& order) {
  for (;;) {
    askListDirected(a, question, {order});
    if (orderFits(order)) return;
    a.io.writeFormatted(kConsole, kOrderRefused);
  }
}

void askCoefficients(Asking& a, const Layout& question, Polynomial& p) {
  askListDirected(a, question, {std::span(p.c.data(), static_cast<std::size_t>(p.order) + 1)});
}

void enterUnfactored(Asking& a, const Messages& m, Polynomial& num, Polynomial& den) {
  askOrder(a, m.numOrder, num.order);
  askCoefficients(a, m.numCoefficients, num);
  askOrder(a, m.denOrder, den.order);
  askCoefficients(a, m.denCoefficients, den);
}

// Asks for a root count until `others` roots and the roots it stands for
// (one each, or two for a count of pairs) are at most 100 in all.
void askRootCount(Asking& a, const Layout& question, std::int16_t& count, int others,
                  int rootsEach) {
  for (;;) {
    askListDirected(a, question, {count});
    if (others + rootsEach * std::max<int>(count, 0) <= kMaxOrder) return;
    a.io.writeFormatted(kConsole, kRootsRefused);
  }
}

void readRealRoots(Asking& a, const Layout& announce, std::int16_t count) {
  if (count == 0) return;
  a.q.ask([&] { a.io.writeFormatted(kConsole, announce, {count}); },
          [&] {
            if (count > 0)
              a.io.readListDirected(kConsole, {std::span(a.st.entryRealRoots.data(), count)});
          });
}

// One read per pair, each pair starting on a new line; the pairs are one
// answer, asked again from the first pair.
void readPairs(Asking& a, const Layout& announce, std::int16_t count) {
  if (count == 0) return;
  RunState& st = a.st;
  a.q.ask([&] { a.io.writeFormatted(kConsole, announce, {count}); },
          [&] {
            for (int i = 0; i < count; ++i) {
              a.io.readListDirected(kConsole, {st.typedPair[0], st.typedPair[1]});
              st.entryPairRe[i] = st.typedPair[0];
              st.entryPairIm[i] = st.typedPair[1];
            }
          });
}

struct FactoredQuestions {
  const Layout &realCount, &realAnnounce, &pairCount, &pairAnnounce;
  int realIndex, pairIndex;  // into RunState::entryCounts
  int typedIndex;            // into Problem::typedRoots
};

// The roots just read, as polynomialFromRoots takes them (a negative count as 0).
void keepTypedRoots(const RunState& st, std::int16_t reals, std::int16_t pairs, TypedRoots& t) {
  t.typed = true;
  t.reals = std::max<std::int16_t>(reals, 0);
  t.pairs = std::max<std::int16_t>(pairs, 0);
  std::copy_n(st.entryRealRoots.begin(), t.reals, t.real.begin());
  std::copy_n(st.entryPairRe.begin(), t.pairs, t.pairRe.begin());
  std::copy_n(st.entryPairIm.begin(), t.pairs, t.pairIm.begin());
}

void clearTypedRoots(RunState& st, int first) {
  st.problem.typedRoots[first].typed = false;
  st.problem.typedRoots[first + 1].typed = false;
}

// Real roots, then pairs, then (for a numerator) the gain term, which
// multiplies every coefficient of the monic polynomial they give.
void enterFactored(Asking& a, const FactoredQuestions& q, bool numerator, Polynomial& p) {
  RunState& st = a.st;
  std::int16_t& reals = st.entryCounts[q.realIndex];
  std::int16_t& pairs = st.entryCounts[q.pairIndex];
  askRootCount(a, q.realCount, reals, 0, 1);
  readRealRoots(a, q.realAnnounce, reals);
  askRootCount(a, q.pairCount, pairs, factoredOrder(reals, 0), 2);
  readPairs(a, q.pairAnnounce, pairs);
  if (numerator) askListDirected(a, kGainTerm, {st.lastGain});
  numerics::polynomialFromRoots(st.entryRealRoots, st.entryPairRe, st.entryPairIm, reals, pairs,
                                p.c, p.order);
  keepTypedRoots(st, reals, pairs, st.problem.typedRoots[q.typedIndex]);
  if (!numerator) return;
  for (int i = 0; i <= p.order; ++i) p.c[i] = p.c[i] * st.lastGain;
}

// The four counts of G (first = kRealZerosG, typed = kTypedGNum) or of H
// (first = kRealZerosH, typed = kTypedHNum).
void enterFactored(Asking& a, const Messages& m, int first, int typed, Polynomial& num,
                   Polynomial& den) {
  enterFactored(a,
                {m.realZeros, m.theRealZeros, m.zeroPairs, m.theZeroPairs, first, first + 1, typed},
                true, num);
  enterFactored(
      a,
      {m.realPoles, m.theRealPoles, m.polePairs, m.thePolePairs, first + 2, first + 3, typed + 1},
      false, den);
}

void enterG(Asking& a) {
  RunState& st = a.st;
  askListDirected(a, kGForm, {st.formAnswer});
  if (st.formAnswer == 1) {
    enterFactored(a, kG, kRealZerosG, kTypedGNum, st.problem.gNum, st.problem.gDen);
  } else {
    clearTypedRoots(st, kTypedGNum);
    enterUnfactored(a, kG, st.problem.gNum, st.problem.gDen);
  }
}

void setUnity(Polynomial& p) {
  p.order = 0;
  p.c[0] = 1.0f;
}

void enterH(Asking& a) {
  RunState& st = a.st;
  askListDirected(a, kHForm, {st.formAnswer});
  if (st.formAnswer <= 1) {
    enterFactored(a, kH, kRealZerosH, kTypedHNum, st.problem.hNum, st.problem.hDen);
  } else if (st.formAnswer == 2) {
    clearTypedRoots(st, kTypedHNum);
    enterUnfactored(a, kH, st.problem.hNum, st.problem.hDen);
  } else {
    setUnity(st.problem.hNum);
    setUnity(st.problem.hDen);
    st.problem.typedRoots[kTypedHNum] = TypedRoots{true};
    st.problem.typedRoots[kTypedHDen] = TypedRoots{true};
  }
}

}  // namespace

void Dialogue::enterProblem() {
  Asking a{svc_.io, questions_, st_};
  for (;;) {
    enterG(a);
    enterH(a);
    if (openLoopFits(st_)) return;
    svc_.io.writeFormatted(kConsole, kOpenLoopRefused);
  }
}

}  // namespace rl::dialogue
