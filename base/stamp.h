// Stamps: the one counter that says when a remembered answer was found, for every table and site
// that keeps one.
#pragma once

#include <cstdint>

namespace wagora {

// A place that remembers an answer (a variable site, a key's site in a name table, a procedure
// call's locals) keeps the stamp of the state it found the answer in, and the answer holds while
// that stamp is still the current one. Whatever could change an answer takes a new stamp: a table
// whose names change, a layout of locals, a generation of variables. All of them take it from
// this one counter, so a stamp is never handed out twice, and two stamps are equal only when they
// stand for the same state, whichever table or layout they came from.
using Stamp = uint64_t;

// Never handed out: a site that holds it has found nothing yet.
inline constexpr Stamp kNoStamp = 0;
// Never handed out: the layout of "no locals in view", which has no table to take a stamp.
inline constexpr Stamp kNoLocalsLayout = 1;
// The state at start-up, before anything took a stamp.
inline constexpr Stamp kFirstStamp = 2;

inline Stamp lastStamp = kFirstStamp;

// A stamp no table, layout or generation had before.
inline Stamp NewStamp() {
  return ++lastStamp;
}

}  // namespace wagora
