#pragma once

namespace engine {

// How much the tween engine writes to the log. The game runs with ErrorsOnly:
// a misuse (a bad argument, a tween dropped because its target vanished
// outside safe mode, a callback that threw) is an error line; storage growth
// beyond the reserved capacity is only reported at Verbose.
enum class TweenLogLevel { None, ErrorsOnly, Verbose };

}  // namespace engine
