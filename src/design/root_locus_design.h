// Design by the root locus: the gain, and where needed the lead (and lag)
// networks, that put a closed-loop pole pair at the wanted damping ratio and
// natural frequency.
//
// With the loop 1 + K C(s) G(s)H(s), a point s_d is on the locus for some
// K > 0 when the angle of C GH there is 180 degrees (the angle condition);
// K is then 1 / |C GH(s_d)| (the magnitude condition). The angle deficiency
// 180 - angle(GH(s_d)) is what C must supply: nothing when it is zero, a lead
// network when it is positive (two identical ones above kOneNetworkLimitDeg),
// and no lead at all when it is negative (a lag would do).
#pragma once

#include <optional>
#include <vector>

#include "design/error_constants.h"
#include "design/lag_network.h"
#include "design/lead_network.h"
#include "design/loop.h"
#include "response/step_response.h"

namespace rl::design {

// What one lead network should supply; twice this is the most two give.
inline constexpr double kOneNetworkLimitDeg = 60.0;
// A deficiency this small (degrees) counts as none: the locus passes s_d.
inline constexpr double kOnTheLocusDeg = 1.0e-6;
// The other poles of a dominant pair lie at least this many times further
// left than the pair.
inline constexpr double kDominanceRatio = 5.0;

struct Target {
  double zeta = 0.5;    // 0 < zeta < 1
  double omegaN = 1.0;  // > 0
};
// s_d = omegaN (-zeta + j sqrt(1 - zeta^2)), the upper member of the pair.
Complex targetPole(const Target& target);

struct ErrorRequirement {
  ErrorKind kind = ErrorKind::Velocity;
  double value = 1.0;
};

enum class Outcome {
  OnTheLocus,        // no compensation: only the gain
  LeadNetworks,      // one or two lead networks
  AngleInExcess,     // negative deficiency: a lead cannot help, a lag would
  BeyondTwoNetworks, // more than two networks should give
  NoLeadNetwork,     // neither construction gives a usable network
  TargetIsOpenLoopRoot,  // s_d is a zero or a pole of GH
};

// A closed-loop pole of a design and how far left it lies, in multiples of
// zeta omegaN (the target's own is 1).
struct ClosedLoopPole {
  Complex pole;
  double distance = 0.0;  // Re(pole) / Re(s_d)
  bool target = false;    // one of the pair placed at s_d
  // A zero of the closed loop K C G / (1 + K C G H) lies on it, so it takes
  // no part in the response (as a compensator zero placed on a pole of G
  // leaves it).
  bool cancelled = false;
};

// The closed loop of one compensator at its gain.
struct DesignedLoop {
  OpenLoop compensator{{1.0}, {1.0}};  // C(s), lead and lag together
  OpenLoop loop;                       // C GH, without the gain
  double gain = 0;  // K on G as typed
  std::vector<ClosedLoopPole> poles;
  // Every other pole not cancelled lies at least kDominanceRatio as far left.
  bool dominant = false;
  ErrorConstants constants;
  // The unit step response of K C G / (1 + K C G H): the true figures, which
  // tell whether the second-order target is really met.
  response::StepResponse step;
};

struct Design {
  std::optional<LeadMethod> method;  // none for the gain alone
  std::optional<LeadNetwork> lead;
  DesignedLoop result;
  // With an error requirement: the lag network added and the loop it makes,
  // or the reason there is none.
  std::optional<LagNetwork> lag;
  std::optional<DesignedLoop> withLag;
};

enum class LagOutcome { NotAsked, Added, AlreadyMet, CannotRaise };

struct DesignReport {
  Target target;
  Complex sd;
  double angleDeg = 0.0;       // of GH at s_d
  double deficiencyDeg = 0.0;  // 180 - angleDeg, within (-180, 180]
  Outcome outcome = Outcome::OnTheLocus;
  int networks = 0;
  std::vector<LeadMethod> unavailable;  // methods that gave no network
  std::vector<Design> designs;
  int chosen = -1;  // the design of least gain, -1 when there is none
  std::optional<ErrorRequirement> requirement;
  LagOutcome lag = LagOutcome::NotAsked;
};

// G(s) and H(s), each as typed or loaded (G's numerator holds its gain term).
struct Loop {
  OpenLoop forward;   // G
  OpenLoop feedback;  // H
  OpenLoop open() const;  // GH
};

DesignReport designFor(const Loop& loop, const Target& target,
                       const std::optional<ErrorRequirement>& requirement);

// The compensated forward path of the chosen design (with its lag, if any):
// K C(s) G(s) as a numerator and denominator of its own; G when there is no
// design.
OpenLoop compensatedForward(const DesignReport& report, const OpenLoop& forward);

}  // namespace rl::design
