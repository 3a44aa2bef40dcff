#include "script/pseudo_random.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/random.h"
#include "script/pseudo_random_params.h"

namespace orn {

using Params = OrnPseudoRandomParams;

OrnPseudoRandom::OrnPseudoRandom()
    : OrnPseudoRandom(static_cast<uint64_t>(engine::Random::rangeInt(0, std::numeric_limits<int32_t>::max()))) {}

OrnPseudoRandom::OrnPseudoRandom(uint64_t _seed) { setSeed(_seed); }

void OrnPseudoRandom::setSeed(uint64_t value) {
    m_seed = value;
    m_nSeed = value;
    m_count = 0;
}

double OrnPseudoRandom::draw() {
    m_nSeed = Params::nextState(m_nSeed);
    ++m_count;
    return Params::fraction(m_nSeed);
}

uint32_t OrnPseudoRandom::Next(uint32_t max) {
    draw();
    return Params::scale(m_nSeed, max);
}

double OrnPseudoRandom::NextRange() { return draw(); }

float OrnPseudoRandom::Range(float min, float max) {
    float span = max - min;
    return static_cast<float>(draw() * static_cast<double>(span) + static_cast<double>(min));
}

int32_t OrnPseudoRandom::Range(int32_t min, int32_t max) {
    // The difference in 64 bits: max - min overflows int32 for wide ranges. Rounding down
    // (not toward zero) keeps max out of negative ranges too.
    double span = static_cast<double>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(std::floor(draw() * span + static_cast<double>(min)));
}

}  // namespace orn
