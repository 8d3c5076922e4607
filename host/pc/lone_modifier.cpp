#include "host/pc/lone_modifier.h"

namespace brimmel {

void LoneModifier::modifierDown(std::uint32_t key, bool othersHeld, Clock::time_point now) {
  // A second press without a release between (the release went to another
  // window) starts afresh like the first.
  if (othersHeld) {
    candidate_.reset();
  } else {
    candidate_ = Candidate{key, now, false};
  }
}

void LoneModifier::otherKeyDown() {
  candidate_.reset();
}

bool LoneModifier::keyUp(std::uint32_t key) {
  if (!candidate_ || candidate_->key != key) return false;
  const bool counts = !candidate_->counted;
  candidate_.reset();
  return counts;
}

bool LoneModifier::heldAloneUntil(Clock::time_point now) {
  if (!candidate_ || candidate_->counted || now - candidate_->since < kHeldAlone) return false;
  candidate_->counted = true;
  return true;
}

std::optional<LoneModifier::Clock::time_point> LoneModifier::due() const {
  if (!candidate_ || candidate_->counted) return std::nullopt;
  return candidate_->since + kHeldAlone;
}

}  // namespace brimmel
