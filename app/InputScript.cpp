/*
 * Reads a text script into a list of commands and plays it against a running session, one
 * BeforeFrame call per frame. Parsing checks every argument up front, so playback can use the
 * stored values as they are. Playback runs commands in order within one frame until one of them
 * needs frames to pass; that wait, drag or request wait is kept in a member and resumed on the
 * next call before further commands are read. The pointer position is shared by press, move,
 * release and drag.
 */
#include "app/InputScript.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "app/DragCellRun.h"
#include "app/GameSession.h"
#include "app/RequestWait.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace app {

namespace {
// Splitting on whitespace also drops the carriage return of a CRLF line, which the binary read
// leaves in. An argument therefore cannot contain a space.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a number: "12x" stops before the end and fails, as does a value too large
// for int.
bool ToInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// std::stof throws on a word that is no number or is out of range, and the catch turns that into
// false. It also accepts a numeric prefix, so "1.5px" is refused because only 3 of its 5
// characters were used.
bool ToFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

// Defined here, where DragCellRun and RequestWait are complete types, as deleting them requires.
InputScript::~InputScript() = default;

std::unique_ptr<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot read the script";
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

// The result is all or nothing: the first bad line returns null and drops the commands read so
// far. The error, if asked for, carries the name and line number.
std::unique_ptr<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                                std::string* error) {
    std::unique_ptr<InputScript> script(new InputScript());
    script->name_ = name;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) -> std::unique_ptr<InputScript> {
        if (error) *error = name + ":" + std::to_string(number) + ": " + what;
        return nullptr;
    };
    while (std::getline(in, line)) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        const auto w = Words(line);
        // The empty test must come first, since w[0] exists only when there is a word. A # starts
        // a comment only as the line's first character after blanks; later on it counts as an
        // argument.
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand c;
        c.line = number;
        const std::string& op = w[0];
        // The command word itself is in w, hence n + 1.
        auto args = [&](std::size_t n) { return w.size() == n + 1; };
        if (op == "wait") {
            if (!args(1) || !ToInt(w[1], c.count) || c.count < 0)
                return fail("wait needs a frame count of 0 or more");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (op == "press" || op == "move") {
            if (!args(2) || !ToFloat(w[1], c.point.x) || !ToFloat(w[2], c.point.y))
                return fail(op + " needs a pixel position X Y");
            c.kind = op == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Move;
        } else if (op == "wait-requests") {
            if (!args(0)) return fail(op + " takes no argument");
            c.kind = ScriptCommand::Kind::WaitRequests;
        } else if (op == "release" || op == "quit") {
            if (!args(0)) return fail(op + " takes no argument");
            c.kind = op == "release" ? ScriptCommand::Kind::Release : ScriptCommand::Kind::Quit;
        } else if (op == "key" || op == "click" || op == "screenshot" || op == "dump") {
            if (!args(1)) return fail(op + " needs one argument");
            c.text = w[1];
            c.kind = op == "key"          ? ScriptCommand::Kind::Key
                     : op == "click"      ? ScriptCommand::Kind::Click
                     : op == "screenshot" ? ScriptCommand::Kind::Screenshot
                                          : ScriptCommand::Kind::Dump;
        } else if (op == "key-down" || op == "key-up") {
            if (!args(1)) return fail(op + " needs a key name");
            c.text = w[1];
            c.kind = op == "key-down" ? ScriptCommand::Kind::KeyDown : ScriptCommand::Kind::KeyUp;
        } else if (op == "drag-cell") {
            // The source cell travels in count and the target in target; playback hands them to
            // DragCellRun in that order.
            if (!args(2) || !ToInt(w[1], c.count) || !ToInt(w[2], c.target) || c.count < 0 || c.count > 8 ||
                c.target < 0 || c.target > 8)
                return fail("drag-cell needs two board cells from 0 to 8");
            c.kind = ScriptCommand::Kind::DragCell;
        } else {
            return fail("unknown command '" + op + "'");
        }
        script->commands_.push_back(std::move(c));
    }
    return script;
}

// Returns false only when a quit command is reached. Once the commands run out it keeps returning
// true, so the end of the script does not end the run.
bool InputScript::BeforeFrame(GameSession& session, const Hooks& hooks) {
    engine::Scene& scene = session.GetScene();
    auto* input = scene.GetSystem<engine::Input>();
    if (waitLeft_ > 0) {
        --waitLeft_;
        return true;
    }
    if (drag_) {
        // When the drag is over, control falls through, and the commands after it start in this
        // same frame.
        if (drag_->Step(scene, pointer_)) return true;
        drag_.reset();
    }
    if (requestWait_) {
        if (requestWait_->Step(hooks.requestsPending)) return true;
        requestWait_.reset();
    }
    while (next_ < commands_.size()) {
        // The index moves on before the command runs, so a command that returns early is not run
        // again on the next call.
        const ScriptCommand& c = commands_[next_++];
        const std::string where = name_ + ":" + std::to_string(c.line) + ": ";
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                // This frame is the first of the N.
                if (c.count > 0) {
                    // For "wait 3" this call lets the first frame through and leaves 2; the next
                    // two calls use those up, and the fourth reads on. "wait 0" lets no frame
                    // pass.
                    waitLeft_ = c.count - 1;
                    return true;
                }
                break;
            case ScriptCommand::Kind::Press:
                // Remembered because release has no position of its own and lifts the pointer
                // wherever it was last put.
                pointer_ = c.point;
                if (input) input->FeedPointerDown(pointer_);
                break;
            case ScriptCommand::Kind::Move:
                pointer_ = c.point;
                if (input) input->FeedPointerMove(pointer_);
                break;
            case ScriptCommand::Kind::Release:
                if (input) input->FeedPointerUp(pointer_);
                break;
            case ScriptCommand::Kind::Key:
                // Down and up are both fed before the same frame; key-down and key-up exist to
                // hold a key across frames.
                if (input) input->FeedKeyDown(c.text);
                if (input) input->FeedKeyUp(c.text);
                break;
            case ScriptCommand::Kind::KeyDown:
                if (input) input->FeedKeyDown(c.text);
                break;
            case ScriptCommand::Kind::KeyUp:
                if (input) input->FeedKeyUp(c.text);
                break;
            case ScriptCommand::Kind::Click:
                engine::UISystem::ClickByName(scene, c.text);
                break;
            case ScriptCommand::Kind::DragCell:
                drag_ = std::make_unique<DragCellRun>(c.count, c.target, c.line);
                // The first step runs at once, so the press lands in this frame. If the drag
                // cannot start, the script goes on with the next command.
                if (drag_->Step(scene, pointer_)) return true;
                drag_.reset();
                break;
            case ScriptCommand::Kind::Screenshot:
                // An unset hook and a failed one are treated alike: a warning, and the script
                // continues.
                if (!hooks.screenshot || !hooks.screenshot(c.text))
                    engine::log::Warning(where + "no screenshot taken (" + c.text +
                                         "): no rendered frame in this run");
                break;
            case ScriptCommand::Kind::Dump:
                if (!hooks.dump || !hooks.dump(c.text))
                    engine::log::Warning(where + "cannot write the dump " + c.text);
                break;
            case ScriptCommand::Kind::WaitRequests:
                requestWait_ = std::make_unique<RequestWait>(where);
                // If the wait is already over on its first step, no frame is spent on it.
                if (requestWait_->Step(hooks.requestsPending)) return true;
                requestWait_.reset();
                break;
            case ScriptCommand::Kind::Quit:
                return false;
        }
    }
    return true;
}

}  // namespace app
