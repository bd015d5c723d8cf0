/*
 * Maps window states to the stored ShowCmd numbers and back; reading accepts more numbers than
 * writing produces.
 */
#include "core/settings/Placement.h"

namespace lorvan::settings {

int Placement::showCmd() const
{
    switch (state) {
    case State::Minimised:
        return 2;
    case State::Maximised:
        return 3;
    case State::Normal:
    case State::AsDesigned:
        break;
    }
    // AsDesigned is written as 1, so it reads back as Normal.
    return 1;
}

Placement::State Placement::stateFromShowCmd(int showCmd)
{
    switch (showCmd) {
    case 1:
    case 5:
    case 9:
        return State::Normal;
    case 2:
    case 6:
    case 7:
        return State::Minimised;
    case 3:
        return State::Maximised;
    default:
        return State::AsDesigned;
    }
}

} // namespace lorvan::settings
