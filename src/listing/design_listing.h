// The design block of the listing (--design): the target poles, the angle
// deficiency, and for each compensator its networks, gain, closed-loop
// poles, error constants and step-response figures.
//
// Layouts (every number E11.4; every line starts with at least one blank):
//
//   heading        5X,/,2X,"ROOT LOCUS DESIGN FOR DAMPING RATIO",E11.4,
//                  2X,"NATURAL FREQUENCY",E11.4
//   target         2X,"TARGET POLES",E11.4," +-J",E11.4
//   angles         2X,"ANGLE OF GH AT THE TARGET",E11.4," DEGREES"
//                  2X,"ANGLE DEFICIENCY",E11.4," DEGREES"
//   outcome        2X,A                      one sentence, see outcomeText; for two
//                  networks instead
//                  2X,"OVER 60 DEGREES: TWO IDENTICAL NETWORKS, EACH SUPPLYING",E11.4," DEGREES"
//   design         5X,/,2X,A                 "GAIN ONLY" or the network's name
//   network        6X,"Z",12X,"P",12X,"P/Z",/,2X,3(E11.4,2X)
//   gain           6X,"GAIN K",7X,"LOOP GAIN",/,2X,2(E11.4,2X)
//   poles          2X,"CLOSED LOOP POLES",/,6X,"REAL",11X,"IMAG",7X,"DISTANCE"
//                  2X,3(E11.4,2X),A          A = "TARGET" for the placed pair,
//                                            "CANCELLED BY A ZERO" or blank
//   dominance      2X,A
//   constants      2X,"ERROR CONSTANTS"
//                  2X,A,2X,E11.4             A = "KP", "KV" or "KA", a line each;
//                  2X,A,2X,"   INFINITE"     for an infinite one
//   step response  2X,"STEP RESPONSE"
//                  2X,A,E11.4                A = "FINAL VALUE     ", "OVERSHOOT (%)   ",
//                                            "PEAK TIME       ", "RISE TIME 10-90 " or
//                                            "SETTLING TIME 2%", a line each;
//                  2X,A,"       NONE"        for a figure the response does not have
//                  2X,"NO FIGURES: THE CLOSED LOOP IS ",A   A = "UNSTABLE", "MARGINAL",
//                                            "IMPROPER" or "UNDEFINED"
//   least gain     5X,/,2X,"LEAST GAIN: ",A
//   lag            5X,/,2X,"LAG NETWORK (S+ZL)/(S+PL) FOR ",A," =",E11.4
//                  6X,"ZL",11X,"PL",11X,"ZL/PL",7X,"ANGLE (DEG)",/,2X,4(E11.4,2X)
//   block end      2X,/,/,2X,"****************",/   as the open-loop report
#pragma once

#include "design/root_locus_design.h"
#include "textio/record_text.h"

namespace rl::listing {

textio::RecordText designListing(const design::DesignReport& report);

}  // namespace rl::listing
