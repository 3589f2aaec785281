#pragma once
// Scripted input for tests, QA and bots: one command a line, run frame-exact
// against a session through the real pointer path (the Input system, the
// camera and the game's own handlers).
//
//   wait N          let N frames pass
//   press X Y       pointer down at pixel (X, Y): origin bottom left, y up
//   move X Y        pointer moves
//   release         pointer up where it is
//   key K           a key tapped: down and up before the same frame
//                   (lower-case name: h, escape, f11, up, left ...)
//   key-down K      a key goes down and stays held
//   key-up K        a held key is released
//   click NAME      click the UI button on the object NAME
//   drag-cell A B   pick up the unit on board cell A and carry it until it
//                   stands over cell B, then release (several frames)
//   screenshot FILE write the last rendered frame (windowed runs only)
//   dump FILE       write the state snapshot
//   wait-requests   let frames pass until no network request is pending
//                   (bounded: at most the request timeout and a margin)
//   quit            end the run (the quit sequence writes the record)
//
// Blank lines and lines starting with '#' are ignored. Commands between two
// waits all take effect before the same frame, so "press" then "release"
// is a press and a release within one frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

class GameSession;

struct ScriptCommand {
    enum class Kind {
        Wait,
        Press,
        Move,
        Release,
        Key,
        Click,
        DragCell,
        Screenshot,
        Dump,
        Quit,
        KeyDown,
        KeyUp,
        WaitRequests
    };
    Kind kind = Kind::Wait;
    int line = 0;
    int count = 0;   // wait: frames; drag-cell: cell A
    int target = 0;  // drag-cell: cell B
    engine::Vec2 point{0.f};
    std::string text;  // key, button name or file
};

class DragCellRun;
class RequestWait;

class InputScript {
public:
    // Parses the whole file up front. On a bad line returns null with
    // *error "FILE:LINE: what is wrong".
    static std::unique_ptr<InputScript> Load(const std::string& path, std::string* error);
    static std::unique_ptr<InputScript> Parse(const std::string& text, const std::string& name,
                                              std::string* error);
    ~InputScript();

    // What the program must do for the script besides feeding input.
    struct Hooks {
        std::function<bool(const std::string& file)> screenshot;  // false: could not
        std::function<bool(const std::string& file)> dump;
        // True while a network request of the game is pending.
        std::function<bool()> requestsPending;
    };

    // Runs the commands due before the next frame. Returns false once the
    // script asked to quit.
    bool BeforeFrame(GameSession& session, const Hooks& hooks);
    bool Finished() const { return next_ >= commands_.size() && !drag_ && waitLeft_ == 0 && !requestWait_; }

private:
    InputScript() = default;

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    int waitLeft_ = 0;
    engine::Vec2 pointer_{0.f};
    std::unique_ptr<DragCellRun> drag_;
    std::string name_;
    std::unique_ptr<RequestWait> requestWait_;
};

}  // namespace app
