// Problem entry typed through the whole console dialogue: the transcript as
// shown (each message one blank shorter, its line ended when the answer is
// read) and the four polynomials it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/dialogue_rig.h"

namespace rl::dialogue {
namespace {

using testing::DialogueRig;

// Lines as the console shows them, each ended by the read that follows it.
std::string shown(const std::vector<std::string>& lines) {
  // The line end follows the last line too, so a transcript built here matches output whose final
  // question has been answered. An empty list gives an empty string.
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// Takes the order + 1 slots in use, starting at c[0], which holds the coefficient of the highest
// power: order 3 with 5, 0, 5, 50 means 5s^3 + 5s + 50. Slots above the order are left out, so
// leftovers there cannot fail a comparison.
std::vector<float> coefficients(const Polynomial& p) {
  return std::vector<float>(p.c.begin(), p.c.begin() + p.order + 1);
}

const std::vector<std::string> kGMenu = {
    " FORM OF TRANSFER FUNCTION G(S):",
    "      1= FACTORED (POLES AND ZEROS SPECIFIED)",
    "      2= UNFACTORED  (COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)",
};
// The spacing differs from the G menu, for example after "1=", and has to stay that way because
// transcripts are compared character by character.
const std::vector<std::string> kHMenu = {
    " FORM OF TRANSFER FUNCTION H(S):",
    "      1=FACTORED(POLES AND ZEROS SPECIFIED)",
    "      2=UNFACTORED(COEFFICIENTS OF NUMERATOR AND DENOMINATOR SPECIFIED)",
    "      3=H(S) IS ONE(UNITY FEEDBACK)",
};

// Lets a transcript be written in the order it appears. The left side arrives by value and is
// extended, so the shared menu constants stay unchanged. A bare brace list cannot be an operand of
// +, hence the spelled-out vector type in the tests.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The answers run: form, real zeros, zero pairs, gain, real poles, pole pairs, then the form of H.
// A pair adds two to the order, so one real zero and one pair give order 3, while two real poles
// and one pair give order 4.
TEST(EnterProblem, FactoredGWithZerosPairsAndGainThenUnityFeedback) {
  DialogueRig rig(
      "1\n"        // factored G
      "1\n-2\n"    // one real zero
      "1\n1,2\n"   // one pair 1 +- 2j
      "5\n"        // gain term
      "2\n0 -4\n"  // two real poles
      "1\n-1 1\n"  // one pair -1 +- 1j
      "3\n");      // unity feedback
  // The tests expect -1 when the dialogue call returned by itself and 1 when an error ended the
  // run. ASSERT stops here on failure, since the checks below would otherwise read a half-entered
  // problem.
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.out.text, shown(kGMenu +
                                std::vector<std::string>{
                                    " NUMBER OF REAL ZEROS OF G",
                                    " THE  1 REAL ZEROS OF G",
                                    " NUMBER OF PAIRS OF COMPLEX ZEROS OF G",
                                    " THE  1 PAIRS OF COMPLEX ZEROS OF G.",
                                    "      ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)",
                                    " GAIN TERM",
                                    " NUMBER OF REAL POLES OF G",
                                    " THE  2 REAL POLES OF G",
                                    " NUMBER OF PAIRS OF COMPLEX POLES OF G",
                                    " THE  1 PAIRS OF COMPLEX POLES OF G.",
                                    "      ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)",
                                } +
                                kHMenu));
  // (s + 2)(s^2 - 2s + 5) is s^3 + s + 10 because the s^2 terms cancel; the resulting 0 must still
  // keep its slot. Small whole numbers are exact in float, so plain equality works.
  const RunState& st = rig.state();
  // 5 (s + 2)(s^2 - 2s + 5) and s (s + 4)(s^2 + 2s + 2)
  EXPECT_EQ(coefficients(st.problem.gNum), (std::vector<float>{5, 0, 5, 50}));
  EXPECT_EQ(coefficients(st.problem.gDen), (std::vector<float>{1, 6, 10, 8, 0}));
  EXPECT_EQ(coefficients(st.problem.hNum), (std::vector<float>{1}));
  EXPECT_EQ(coefficients(st.problem.hDen), (std::vector<float>{1}));
  // G and H share this field: the 1 typed for G has been replaced by the 3 typed for H.
  EXPECT_EQ(st.formAnswer, 3);
  EXPECT_EQ(st.lastGain, 5.0f);
  // Counts are stored as typed, so a pair counts as one here although it contributes two roots to
  // the polynomial.
  EXPECT_EQ(st.entryCounts[kRealZerosG], 1);
  EXPECT_EQ(st.entryCounts[kZeroPairsG], 1);
  EXPECT_EQ(st.entryCounts[kRealPolesG], 2);
  EXPECT_EQ(st.entryCounts[kPolePairsG], 1);
}

// The three denominator values arrive as "1," and "3, 2": a single list read carries on to the
// next line until it has order + 1 values, and its prompt is shown once. Nothing asks for a gain
// in this form.
TEST(EnterProblem, UnfactoredGAndUnfactoredH) {
  DialogueRig rig(
      "2\n1\n1 3\n2\n1,\n3, 2\n"  // G = (s + 3) / (s^2 + 3s + 2), values spread over lines
      "2\n0\n4\n1\n0.5 1\n");     // H = 4 / (0.5s + 1)
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.out.text, shown(kGMenu +
                                std::vector<std::string>{
                                    " M= ORDER OF NUMERATOR OF G(S)",
                                    " COEFFICIENTS OF NUMERATOR OF G: B(M),B(M-1),...,B(0)",
                                    " N= ORDER OF DENOMINATOR OF G(S)",
                                    " COEFFICIENTS OF DENOMINATOR OF G: A(N),A(N-1),...,A(0)",
                                } +
                                kHMenu +
                                std::vector<std::string>{
                                    " M=ORDER OF NUMERATOR OF H(S)",
                                    " COEFFICIENTS OF NUMERATOR OF H: C(M),C(M-1),...,C(0)",
                                    " N=ORDER OF DENOMINATOR OF H(S)",
                                    " COEFFICIENTS OF DENOMINATOR OF H: A(N),A(N-1),...,A(0)",
                                }));
  const RunState& st = rig.state();
  EXPECT_EQ(coefficients(st.problem.gNum), (std::vector<float>{1, 3}));
  EXPECT_EQ(coefficients(st.problem.gDen), (std::vector<float>{1, 3, 2}));
  EXPECT_EQ(coefficients(st.problem.hNum), (std::vector<float>{4}));
  // The leading 0.5 is kept as typed; the entry does not divide through to make the leading
  // coefficient 1.
  EXPECT_EQ(coefficients(st.problem.hDen), (std::vector<float>{0.5f, 1}));
}

// H has no zeros and no pole pairs here, so the "THE n ..." messages for those lists must be
// absent: a count of 0 goes straight to the next question.
TEST(EnterProblem, FactoredHHasItsOwnMessagesAndGainTerm) {
  DialogueRig rig(
      "2\n0\n1\n1\n1 0\n"  // G = 1 / s
      "1\n0\n0\n2\n"       // H: no zeros, gain term 2
      "1\n-10\n0\n");      // one real pole at -10
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  const std::string h = shown(kHMenu + std::vector<std::string>{
                                           " NUMBER OF REAL ZEROS OF H",
                                           " NUMBER OF PAIRS OF COMPLEX ZEROS OF H",
                                           " GAIN TERM",
                                           " NUMBER OF REAL POLES OF H",
                                           " THE  1 REAL POLES OF H",
                                           " NUMBER OF PAIRS OF COMPLEX POLES OF H",
                                       });
  // Guards the subtraction below: with a transcript shorter than h the unsigned difference would
  // wrap round and substr would throw instead of reporting a plain mismatch.
  ASSERT_GE(rig.out.text.size(), h.size());
  EXPECT_EQ(rig.out.text.substr(rig.out.text.size() - h.size()), h);
  const RunState& st = rig.state();
  EXPECT_EQ(coefficients(st.problem.hNum), (std::vector<float>{2}));
  EXPECT_EQ(coefficients(st.problem.hDen), (std::vector<float>{1, 10}));
  EXPECT_EQ(st.entryCounts[kRealZerosH], 0);
  EXPECT_EQ(st.entryCounts[kRealPolesH], 1);
  EXPECT_EQ(st.lastGain, 2.0f);
}

// For G, 1 means factored and the other answers tried (0, 2, 3) mean unfactored. For H, 2 means
// unfactored, the lower answers tried (0, -3) mean factored, and the higher ones (3, 4) mean unity
// feedback. Out-of-range forms are thus accepted, not asked again.
TEST(EnterProblem, FormAnswersSelectTheForms) {
  const std::string unfactoredG = "1\n1 2\n1\n1 0\n";  // G = (s + 2) / s
  const std::string factoredG = "0\n0\n3\n1\n0\n0\n";  // G = 3 / s
  const std::string factoredH = "0\n0\n7\n0\n0\n";     // H = 7
  const std::string unfactoredH = "0\n6\n0\n1\n";      // H = 6
  // gRest and hRest hold the answers after each form answer and must suit the branch that form
  // selects; hRest is empty for unity feedback, which asks nothing more.
  struct Case {
    const char* gForm;
    std::string gRest;
    const char* hForm;
    std::string hRest;
    std::vector<float> gNum, hNum;
  } cases[] = {
      {"0", unfactoredG, "3", "", {1, 2}, {1}},        {"3", unfactoredG, "4", "", {1, 2}, {1}},
      {"2", unfactoredG, "0", factoredH, {1, 2}, {7}}, {"1", factoredG, "-3", factoredH, {3}, {7}},
      {"1", factoredG, "2", unfactoredH, {3}, {6}},
  };
  for (const auto& c : cases) {
    const std::string script = std::string(c.gForm) + "\n" + c.gRest + c.hForm + "\n" + c.hRest;
    DialogueRig rig(script);
    ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << c.gForm << " " << c.hForm;
    EXPECT_EQ(coefficients(rig.state().problem.gNum), c.gNum) << c.gForm;
    EXPECT_EQ(coefficients(rig.state().problem.hNum), c.hNum) << c.hForm;
    // Equality here proves the branch as well as the result: a wrong form would leave lines unread
    // or run out of them. The first case has 1 + 4 + 1 = 6 lines: G's form, its four answers, H's
    // form.
    EXPECT_EQ(rig.in.linesRead, std::count(script.begin(), script.end(), '\n'))
        << "every answer read, no more";
  }
}

// G numerator typed as factored with the given script after the form
// answer; H is unity feedback.
Polynomial factoredNumerator(const std::string& zeros) {
  // The caller's text must run from the count of real zeros through the gain term. The two zeros
  // added here then mean no real poles and no pole pairs.
  DialogueRig rig("1\n" + zeros + "0\n0\n3\n");
  // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
  // function that returns a polynomial.
  EXPECT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << zeros;
  return rig.state().problem.gNum;
}

// Real roots are taken by one read that may span lines, even past an empty one, whereas a pair is
// a read of its own. That is why "1 2 3" loses its 3 instead of passing it to the next answer, and
// why two pairs need separate lines.
TEST(EnterProblem, FactoredNumeratorsFromTheirRootsAndGain) {
  struct Case {
    const char* zeros;
    std::vector<float> want;
  } cases[] = {
      {"0\n0\n4\n", {4}},                            // no zeros: the gain term alone
      {"1\n-2\n0\n5\n", {5, 10}},                    // 5 (s + 2)
      {"0\n1\n1,2\n1\n", {1, -2, 5}},                // s^2 - 2s + 5
      {"0\n1\n1,-2\n1\n", {1, -2, 5}},               // the other member of the pair
      {"0\n1\n1 2 3\n1\n", {1, -2, 5}},              // a third number on the line is dropped
      {"0\n1\n1\n2\n1\n", {1, -2, 5}},               // the pair's read goes on to the next line
      {"0\n2\n1 2\n0 1\n2\n", {2, -4, 12, -4, 10}},  // each pair its own read: 2(s^2-2s+5)(s^2+1)
      {"3\n-1\n-2\n\n-3\n0\n1\n", {1, 6, 11, 6}},    // real roots spread over lines
      {"-1\n0\n3\n", {3}},                           // a negative count reads nothing
  };
  for (const auto& c : cases)
    EXPECT_EQ(coefficients(factoredNumerator(c.zeros)), c.want) << c.zeros;
}

// The script gives gain 10 and poles 0 and -2. The denominator stays s(s + 2) = s^2 + 2s; had the
// gain gone there too, it would read 10, 20, 0.
TEST(EnterProblem, GainTermMultipliesOnlyTheNumerator) {
  DialogueRig rig("1\n0\n0\n10\n2\n0 -2\n0\n3\n");
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(coefficients(rig.state().problem.gNum), (std::vector<float>{10}));
  EXPECT_EQ(coefficients(rig.state().problem.gDen), (std::vector<float>{1, 2, 0}));
}

// The count is written in a field two characters wide: 7 becomes " 7", -1 just fits, and 100 does
// not fit and shows as "**". The value itself is unharmed, since 100 roots are still read. In the
// scripts "100*-1" is the list-directed repeat form, a hundred values of -1.
TEST(EnterProblem, CountsAreShownInTwoPositions) {
  struct Case {
    const char* zeros;
    const char* line;
  } cases[] = {
      {"-1\n", " THE -1 REAL ZEROS OF G\r\n NUMBER OF PAIRS"},  // no values read
      {"100\n100*-1\n", " THE ** REAL ZEROS OF G\r\n NUMBER OF PAIRS"},
      {"7\n7*0\n", " THE  7 REAL ZEROS OF G\r\n NUMBER OF PAIRS"},
  };
  for (const auto& c : cases) {
    // After the real zeros come no pairs, gain 1, no poles of either kind and unity feedback, so
    // the three cases differ in the first count alone.
    DialogueRig rig(std::string("1\n") + c.zeros + "0\n1\n0\n0\n3\n");
    ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << c.zeros;
    EXPECT_NE(rig.out.text.find(c.line), std::string::npos) << rig.out.text;
  }
}

// The first problem types one real pole of H at -3. The second chooses unity feedback, which asks
// for no counts, so the old 1 stays although hDen is now just 1. The counts therefore cannot be
// taken as a description of the current problem.
TEST(EnterProblem, CountsKeepTheirValuesAfterUnityFeedback) {
  DialogueRig rig("1\n0\n0\n1\n0\n0\n1\n0\n0\n1\n1\n-3\n0\n");
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.state().entryCounts[kRealPolesH], 1);
  // The second problem is fed to the same rig, because a new one would start with a fresh state
  // and prove nothing about what is kept.
  rig.in.add("1");
  for (const char* line : {"0", "0", "1", "0", "0", "3"}) rig.in.add(line);
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.state().entryCounts[kRealPolesH], 1);
  EXPECT_EQ(coefficients(rig.state().problem.hDen), (std::vector<float>{1}));
}

// A count must be a whole number without a decimal point, so "2.0" is a read error even though its
// value is whole. With the rig's default arguments the error ends the run.
TEST(EnterProblem, AnAnswerThatIsNotAnIntegerEndsTheRun) {
  DialogueRig rig("1\n2.0\n");
  EXPECT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), 1);
  EXPECT_NE(rig.err.text.find("run-time error "), std::string::npos);
  EXPECT_NE(rig.err.text.find("READ(CON)"), std::string::npos);
}

// ---- limits: refused answers are asked again, valid ones see no message ----

TEST(EnterProblem, OrdersOutsideTheSlotsAreAskedAgain) {
  struct Case {
    const char* script;
    const char* question;
    int orderGNum, orderGDen;
  } cases[] = {
      {"2\n101\n-1\n0\n1\n1\n1 0\n3\n", " M= ORDER OF NUMERATOR OF G(S)", 0, 1},
      {"2\n0\n1\n32767\n1\n1 0\n3\n", " N= ORDER OF DENOMINATOR OF G(S)", 0, 1},
  };
  for (const auto& c : cases) {
    DialogueRig rig(c.script);
    ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << c.script;
    const std::string q(c.question);
    // The search includes the question on both sides of the message, which shows that just this
    // question is repeated and not the whole entry.
    EXPECT_NE(rig.out.text.find(q + "\r\n ORDER MUST BE 0 TO 100\r\n" + q + "\r\n"),
              std::string::npos)
        << rig.out.text;
    EXPECT_EQ(rig.state().problem.gNum.order, c.orderGNum);
    EXPECT_EQ(rig.state().problem.gDen.order, c.orderGDen);
  }
}

// An order of 100 needs 101 coefficients, c[0] to c[100], so this fills the last slot a polynomial
// may use.
TEST(EnterProblem, OrderOfAHundredIsAccepted) {
  DialogueRig rig("2\n100\n101*1\n0\n1\n3\n");
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.state().problem.gNum.order, 100);
  EXPECT_EQ(rig.state().problem.gNum.c[100], 1.0f);
  EXPECT_EQ(rig.out.text.find("MUST"), std::string::npos);
  EXPECT_EQ(rig.out.text.find("ABOVE"), std::string::npos);
}

// "0 1" is the pair +-j, that is the factor s^2 + 1, so n lines raise the order by 2n.
std::string pairLines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "0 1\n";
  return s;
}

// The limit covers real roots plus twice the pairs. With 50 real zeros, 26 pairs would make 102
// and are refused, while 25 make exactly 100. The real zeros already typed are kept; the pair
// question alone comes back.
TEST(EnterProblem, RootCountsAboveAHundredAreAskedAgain) {
  const std::string refused = "\r\n TOO MANY ROOTS - AT MOST 100 IN ALL\r\n";
  const std::string reals = " NUMBER OF REAL ZEROS OF G";
  const std::string pairs = " NUMBER OF PAIRS OF COMPLEX ZEROS OF G";
  struct Case {
    std::string zeros;  // after the form answer; then gain 1, no poles, unity H
    std::string expect;
    int order;
  } cases[] = {
      {"101\n1\n-2\n0\n", reals + refused + reals + "\r\n THE  1", 1},
      {"50\n50*0\n26\n25\n" + pairLines(25), pairs + refused + pairs + "\r\n THE 25", 100},
      {"0\n51\n0\n", pairs + refused + pairs + "\r\n GAIN TERM", 0},
  };
  for (const auto& c : cases) {
    DialogueRig rig("1\n" + c.zeros + "1\n0\n0\n3\n");
    ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << c.zeros;
    EXPECT_NE(rig.out.text.find(c.expect), std::string::npos) << rig.out.text;
    EXPECT_EQ(rig.state().problem.gNum.order, c.order) << c.zeros;
  }
}

// These cases sit exactly on the limit: 100 + 0, 0 + 2 * 50 and 98 + 2 * 1.
TEST(EnterProblem, AHundredRootsInAllSeeNoMessage) {
  struct Case {
    std::string zeros;
    int order;
  } cases[] = {
      {"100\n100*0\n0\n", 100},
      {"100\n100*0\n-3\n", 100},
      {"0\n50\n" + pairLines(50), 100},
      {"-4\n50\n" + pairLines(50), 100},  // a negative count counts as none
      {"98\n98*0\n1\n0 1\n", 100},
  };
  for (const auto& c : cases) {
    DialogueRig rig("1\n" + c.zeros + "1\n0\n0\n3\n");
    ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1) << c.zeros;
    EXPECT_EQ(rig.state().problem.gNum.order, c.order);
    EXPECT_EQ(rig.out.text.find("TOO MANY"), std::string::npos);
  }
}

// Both orders are within the limit for one polynomial, but the numerators together make 60 + 50 =
// 110. This can be found only after H is entered, and the whole problem is then asked for again,
// starting with the form of G.
TEST(EnterProblem, OpenLoopAboveOrderAHundredIsEnteredAgain) {
  // G numerator order 60, H numerator order 50; then G = 1/s with unity H.
  const std::string g60 = "2\n60\n61*1\n0\n1\n";
  const std::string h50 = "2\n50\n51*1\n0\n1\n";
  DialogueRig rig(g60 + h50 + "2\n0\n1\n1\n1 0\n3\n");
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  const std::string again =
      "\r\n G(S)H(S) ORDER ABOVE 100 - ENTER THE PROBLEM AGAIN\r\n" + kGMenu[0] + "\r\n";
  EXPECT_NE(rig.out.text.find(again), std::string::npos) << rig.out.text;
  const RunState& st = rig.state();
  EXPECT_EQ(coefficients(st.problem.gNum), (std::vector<float>{1}));
  EXPECT_EQ(coefficients(st.problem.gDen), (std::vector<float>{1, 0}));
  EXPECT_EQ(coefficients(st.problem.hNum), (std::vector<float>{1}));
}

// Here the denominators carry the sum, 60 + 40, which just meets the limit.
TEST(EnterProblem, OpenLoopOfOrderAHundredIsAccepted) {
  DialogueRig rig("2\n0\n1\n60\n61*1\n2\n0\n1\n40\n41*1\n");
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  EXPECT_EQ(rig.state().problem.gDen.order + rig.state().problem.hDen.order, 100);
  EXPECT_EQ(rig.out.text.find("ABOVE"), std::string::npos);
}

// The list wants 100 values and gets three. Running out of input must stop the run, not leave the
// remaining roots unset.
TEST(EnterProblem, EndOfInputInsideALongListEndsTheRun) {
  DialogueRig rig("1\n100\n1 2 3\n");
  EXPECT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), 1);
  EXPECT_NE(rig.err.text.find("run-time error "), std::string::npos);
}

// The sketching rules start from the roots as typed: each factored entry
// keeps them beside the polynomial they were multiplied into, unity feedback
// has none, and an unfactored entry drops what an earlier problem typed.
TEST(EnterProblem, KeepsTheTypedRootsOfEachFactoredPolynomial) {
  DialogueRig rig(
      "1\n2\n-6.1 -7.4\n0\n3\n2\n-6.7 -6.3\n1\n-3.4 0.9\n3\n"  // G factored, H unity
      "2\n0\n1\n1\n1 1\n2\n0\n1\n0\n1\n");                     // then both unfactored
  // A reference, so that the same state can be looked at after both runs; zeros and poles below
  // refer into it as well.
  RunState& st = rig.state();
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  const TypedRoots& zeros = st.problem.typedRoots[kTypedGNum];
  const TypedRoots& poles = st.problem.typedRoots[kTypedGDen];
  EXPECT_TRUE(zeros.typed);
  EXPECT_EQ(zeros.reals, 2);
  EXPECT_EQ(zeros.pairs, 0);
  EXPECT_EQ(zeros.real[1], -7.4f);
  EXPECT_TRUE(poles.typed);
  EXPECT_EQ(poles.reals, 2);
  // The roots stay in the order typed, not sorted: -6.7 comes before -6.3.
  EXPECT_EQ(poles.real[0], -6.7f);
  EXPECT_EQ(poles.real[1], -6.3f);
  ASSERT_EQ(poles.pairs, 1);
  EXPECT_EQ(poles.pairRe[0], -3.4f);
  EXPECT_EQ(poles.pairIm[0], 0.9f);
  // For unity feedback, typed is true with no roots in the lists. The flag says the roots are
  // known, not that there are some, so the counts have to be checked separately.
  for (int h : {kTypedHNum, kTypedHDen}) {
    EXPECT_TRUE(st.problem.typedRoots[h].typed);
    EXPECT_EQ(st.problem.typedRoots[h].reals + st.problem.typedRoots[h].pairs, 0);
  }
  // The second call takes up the script where the first stopped, and its unfactored entries must
  // clear the flags set before.
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  for (const TypedRoots& t : st.problem.typedRoots) EXPECT_FALSE(t.typed);
}

// When a person types, the complex pairs are one answer: a mistake in the
// second pair shows the message again and takes every pair anew.
TEST(EnterProblem, MistypedPairAsksForEveryPairAgain) {
  DialogueRig rig(
      "1\n0\n2\n"      // factored G, no real zeros, two zero pairs
      "9,9\nx,1\n"     // the first pair read, the second mistyped
      "-1,2\n-3,1\n"   // both pairs again
      "1\n0\n0\n3\n",  // gain term; no poles; unity feedback
      {}, false, true);
  ASSERT_EQ(rig.run([&] { rig.dialogue.enterProblem(); }), -1);
  const std::vector<std::string> pairs = {
      " THE  2 PAIRS OF COMPLEX ZEROS OF G.",
      "      ONLY ONE OF EACH PAIR IS ENTERED AS (REAL,IMAG)",
  };
  // The report goes to the console between the two showings of the pair message. The count
  // question is not repeated, so the count of 2 stands.
  EXPECT_EQ(rig.out.text, shown(kGMenu +
                                std::vector<std::string>{" NUMBER OF REAL ZEROS OF G",
                                                         " NUMBER OF PAIRS OF COMPLEX ZEROS OF G"} +
                                pairs +
                                std::vector<std::string>{"run-time error 1: READ(CON)",
                                                         "- character not allowed in a number"} +
                                pairs +
                                std::vector<std::string>{" GAIN TERM", " NUMBER OF REAL POLES OF G",
                                                         " NUMBER OF PAIRS OF COMPLEX POLES OF G"} +
                                kHMenu));
  // (s^2 + 2s + 5)(s^2 + 6s + 10)
  EXPECT_EQ(coefficients(rig.state().problem.gNum), (std::vector<float>{1, 8, 27, 50, 50}));
  // The abandoned pair 9,9 left nothing in the polynomial above, and the error stream stays empty
  // because the run was not ended.
  EXPECT_EQ(rig.err.text, "");
}

}  // namespace
}  // namespace rl::dialogue
