/*
 * Holds the one ScoreEvents object of the process, built on first use.
 */
#include "score_events.h"

namespace tallyvex {

ScoreEvents& ScoreEvents::instance() {
    static ScoreEvents events;
    return events;
}

} // namespace tallyvex
