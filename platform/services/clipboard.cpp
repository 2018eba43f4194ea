// Passing a text on (clipboard.h): the names the game logs.
#include "platform/services/clipboard.h"

namespace offramp {

const char* HandoverName(Handover handover) {
    switch (handover) {
        case Handover::Copied:
            return "copied";
        case Handover::Shared:
            return "shared";
        case Handover::Dismissed:
            return "dismissed";
        case Handover::Refused:
            return "refused";
    }
    return "refused";
}

}  // namespace offramp
