/*
 * Reads a JSON timeline of input events and plays it into an InputState frame by frame. Parse runs
 * the text through a Reader, whose Event checks each entry and turns it into small steps; swipes
 * and named actions keep their larger data in side lists that a step points to by index. The steps
 * are sorted by frame, and Feed walks them with a cursor, queueing what has come due. Feed has to
 * run before the InputState's Sample for the input to count in that same frame.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/JsonLimits.h"
#include "platform/core/Printable.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

using nlohmann::json;

std::string Where(const std::string& file, size_t index, std::string_view field) {
    return file + ": events[" + std::to_string(index) + "]." + Excerpt(field);
}

std::string Shown(const json& value) {
    return JsonExcerpt(value);
}

// Takes exactly two numbers, and leaves out untouched when it fails.
bool ReadPoint(const json& value, Vec2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return false;
    out = {value[0].get<float>(), value[1].get<float>()};
    return true;
}

}  // namespace

// Reads a timeline while the parser walks it: each event is checked and turned into steps as
// soon as its object closes, and then dropped, so the whole events array is never held as a
// tree. Only the first event that is wrong is remembered; the rest are still read through, since
// a fault outside the events (a malformed end, a duplicate key) is the one to report.
struct ScriptedInput::Reader {
    // The file name is held by reference, so the caller's string must outlive the reader.
    explicit Reader(const std::string& f, std::optional<int64_t> e = {}) : file(f), end(e) {}

    const std::string& file;
    std::optional<int64_t> end;  // known before the events only on a second reading
    ScriptedInput script;
    size_t index = 0;  // of the next event
    int64_t lastFrame = 0;
    std::optional<std::string> error;
    std::string topKey;
    bool rootIsObject = false;
    bool inEvents = false;

    bool Take(int depth, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        // Depth 0 is the root, 1 its members and 2 the elements of a member array. A root that is
        // not an object is kept as it is, for Parse to reject.
        if (depth == 0 && event == E::object_start) rootIsObject = true;
        if (!rootIsObject) return true;
        if (depth == 1) {
            if (event == E::key) topKey = parsed.get<std::string>();
            if (event == E::array_start) inEvents = topKey == "events";
            if (event == E::array_end) inEvents = false;
            return true;
        }
        // An element of events is whole at its value, or when its object or array closes.
        if (depth != 2 || !inEvents ||
            (event != E::value && event != E::object_end && event != E::array_end))
            return true;
        if (!error) {
            if (const Status read = Event(parsed, index); !read) error = read.error();
        }
        // Counted even after an error, so the index stays the element's place in the file.
        ++index;
        // Returning false makes the parser discard the element, so the events array in the
        // finished tree ends up empty and Parse can check only its type.
        return false;
    }

    Status Event(const json& e, size_t i);
};

// Appends the steps of one event to the script or says what is wrong with it. Steps may already
// have been added when a check fails; that does no harm, since Parse then returns the error and
// not the script.
Status ScriptedInput::Reader::Event(const json& e, size_t i) {
    static constexpr std::string_view kKinds[] = {"down",    "up",    "move",     "tap",   "key",
                                                  "keyDown", "keyUp", "stick",    "click", "call",
                                                  "swipe",   "hold",  "focusLost"};
    if (!e.is_object()) return Fail(Where(file, i, "") + ": each event must be an object");
    const auto frame = e.find("frame");
    if (frame == e.end() || !frame->is_number_integer() || frame->get<int64_t>() < 1)
        return Fail(Where(file, i, "frame") + ": must be a frame number >= 1");
    // Unsigned beyond int64 reads as negative above, so only the upper bound is left.
    if (frame->get<int64_t>() > kMaxFrame)
        return Fail(Where(file, i, "frame") + ": " + Shown(*frame) +
                    " is past the last frame a timeline may use, " + std::to_string(kMaxFrame));
    // Only the event's own frame is held against the end. The release that a tap, hold or swipe
    // adds may fall after it.
    if (end && frame->get<int64_t>() > *end)
        return Fail(Where(file, i, "frame") + ": " + Shown(*frame) +
                    " is after the timeline's end, " + std::to_string(*end));
    // Remembered so that Parse can tell, once the end is known, whether some event lies past it.
    lastFrame = std::max(lastFrame, frame->get<int64_t>());
    Step step;
    step.frame = frame->get<int64_t>();
    json argument;
    // A tap or a key press lets go on the next frame.
    const auto pushRelease = [this](Step release, Kind kind) {
        release.kind = kind;
        ++release.frame;
        script.steps_.push_back(release);
    };

    std::string_view kind;
    // Goes through all the kinds rather than stopping at the first, so that an event with both
    // "tap" and "key" is refused instead of losing one of them.
    for (std::string_view k : kKinds) {
        if (e.contains(std::string(k))) {
            if (!kind.empty())
                return Fail(Where(file, i, k) + ": an event has one action, it also has " +
                            std::string(kind));
            kind = k;
        }
    }
    for (const auto& [key, value] : e.items()) {
        if (key != "frame" && key != "argument" &&
            std::find(std::begin(kKinds), std::end(kKinds), key) == std::end(kKinds))
            return Fail(Where(file, i, key) + ": unknown field");
    }
    if (const auto arg = e.find("argument"); arg != e.end()) {
        if (kind != "call")
            return Fail(Where(file, i, "argument") + ": only a call takes an argument");
        if (arg->is_null() || arg->is_object() || arg->is_array())
            return Fail(Where(file, i, "argument") +
                        ": must be a number, a bool, a text or an object path, got " + Shown(*arg));
        // Copied, because the event is dropped once it has been read. Without an argument the call
        // gets a JSON null.
        argument = *arg;
    }
    if (kind.empty())
        return Fail(Where(file, i, "") +
                    ": needs one of down, up, move, tap, key, keyDown, keyUp, stick, click, "
                    "call, swipe, hold, focusLost");
    const json& value = e.at(std::string(kind));

    // Both spread over frames: {"from", "to", "frames"} and {"key", "frames"}.
    if (kind == "swipe" || kind == "hold") {
        if (!value.is_object())
            return Fail(Where(file, i, kind) + ": must be an object, got " + Shown(value));
        const auto frames = value.find("frames");
        if (frames == value.end() || !frames->is_number_integer() || frames->get<int64_t>() < 1 ||
            frames->get<int64_t>() > 100000)
            return Fail(Where(file, i, std::string(kind) + ".frames") +
                        ": must be a frame count 1..100000");
        const int64_t n = frames->get<int64_t>();
        for (const auto& [key, v] : value.items()) {
            const bool known = key == "frames" ||
                               (kind == "swipe" && (key == "from" || key == "to")) ||
                               (kind == "hold" && key == "key");
            if (!known)
                return Fail(Where(file, i, std::string(kind) + "." + key) + ": unknown field");
        }
        if (kind == "hold") {
            const auto name = value.find("key");
            const auto key = name != value.end() && name->is_string()
                                 ? KeyFromName(name->get<std::string>())
                                 : std::nullopt;
            if (!key)
                return Fail(Where(file, i, "hold.key") + ": unknown key " +
                            (name == value.end() ? std::string("(missing)") : Shown(*name)));
            step.key = *key;
            step.kind = Kind::KeyDown;
            // A hold at frame 10 for 5 frames presses at 10 and releases at 15, so the key is held
            // in frames 10 to 14.
            script.steps_.push_back(step);
            step.kind = Kind::KeyUp;
            step.frame += n;
            script.steps_.push_back(step);
            return Ok();
        }
        Vec2 from, to;
        for (const char* side : {"from", "to"}) {
            const auto point = value.find(side);
            if (point == value.end() || !ReadPoint(*point, side[0] == 'f' ? from : to))
                return Fail(Where(file, i, std::string("swipe.") + side) +
                            ": must be a screen point [x, y]");
        }
        // Pressed at the start, then an even step of the way each frame, released after. The
        // moves are worked out as they play, so a long swipe holds no more than a short one.
        step.hasPosition = true;
        step.position = from;
        step.kind = Kind::Down;
        // A swipe at frame 10 over 4 frames becomes Down at 10, one Glide step starting at 11
        // whose moves fall on 11 to 14, and Up at 15.
        script.steps_.push_back(step);
        step.frame += 1;
        step.kind = Kind::Glide;
        // The index is taken before the path is added, so it is that of the new entry.
        step.detail = static_cast<uint32_t>(script.glides_.size());
        script.glides_.push_back({from, to, n});
        script.steps_.push_back(step);
        step.frame += n;
        step.kind = Kind::Up;
        step.position = to;
        step.detail = 0;
        script.steps_.push_back(step);
        return Ok();
    }

    if (kind == "down" || kind == "up" || kind == "move" || kind == "tap") {
        const bool optional = kind == "up";
        // An empty array is allowed for "up" alone. The step then carries no position, and Feed
        // releases wherever the pointer last was.
        if (!(optional && value.is_array() && value.empty())) {
            if (!ReadPoint(value, step.position))
                return Fail(Where(file, i, kind) + ": must be a screen point [x, y], got " +
                            Shown(value));
            step.hasPosition = true;
        }
        if (kind == "down" || kind == "tap") step.kind = Kind::Down;
        if (kind == "up") step.kind = Kind::Up;
        if (kind == "move") step.kind = Kind::Move;
        script.steps_.push_back(step);
        if (kind == "tap") pushRelease(step, Kind::Up);
    } else if (kind == "key" || kind == "keyDown" || kind == "keyUp") {
        const auto key = value.is_string() ? KeyFromName(value.get<std::string>()) : std::nullopt;
        if (!key) return Fail(Where(file, i, kind) + ": unknown key " + Shown(value));
        step.key = *key;
        step.kind = kind == "keyUp" ? Kind::KeyUp : Kind::KeyDown;
        script.steps_.push_back(step);
        if (kind == "key") pushRelease(step, Kind::KeyUp);
    } else if (kind == "focusLost") {
        if (value != true)
            return Fail(Where(file, i, kind) + ": must be true, got " + Shown(value));
        step.kind = Kind::FocusLost;
        script.steps_.push_back(step);
    } else if (kind == "stick") {
        // The stick's value travels in the position field, but hasPosition stays false so that
        // Feed does not take it for a place of the pointer.
        if (!ReadPoint(value, step.position) || std::abs(step.position.x) > 1 ||
            std::abs(step.position.y) > 1)
            return Fail(Where(file, i, kind) +
                        ": must be a stick position [x, y], each -1 .. 1, got " + Shown(value));
        step.kind = Kind::Stick;
        script.steps_.push_back(step);
    } else {
        if (!value.is_string() || value.get<std::string>().empty())
            return Fail(Where(file, i, kind) + ": must be a non-empty name, got " + Shown(value));
        step.kind = kind == "click" ? Kind::Click : Kind::Call;
        // Clicks and calls share one list; the step's kind tells how Feed uses the entry.
        step.detail = static_cast<uint32_t>(script.calls_.size());
        script.calls_.push_back({value.get<std::string>(), std::move(argument)});
        script.steps_.push_back(step);
    }
    return Ok();
}

Result<ScriptedInput> ScriptedInput::Parse(std::string_view text, const std::string& file) {
    // Comes before the parser, so text that nests too deeply is not parsed at all.
    if (const Status shallow = CheckJsonNesting(text); !shallow) {
        return Fail(file + ": JSON " + shallow.error());
    }
    const auto read = [&](Reader& reader) {
        return json::parse(text, [&reader](int depth, json::parse_event_t event, json& parsed) {
            return reader.Take(depth, event, parsed);
        });
    };
    Reader reader{file};
    json root;
    try {
        root = read(reader);
    } catch (const json::parse_error& e) {
        return Fail(file + ": malformed JSON at " + TextPosition(text, e.byte));
    } catch (const json::exception&) {
        // A number too large for any type, say; the reader names no place for those.
        return Fail(file + ": not valid JSON (a value out of range)");
    }
    // The parser accepts a repeated key without complaint, so duplicates have to be looked for in
    // the text itself.
    if (const Status unique = CheckJsonUniqueKeys(text); !unique)
        return Fail(file + ": " + unique.error());
    if (!root.is_object()) return Fail(file + ": the timeline must be a JSON object");
    for (const auto& [key, value] : root.items())
        // "$schema" names the editor's schema; the game has no use for it.
        if (key != "end" && key != "events" && key != "devKeys" && key != "$schema")
            return Fail(file + ": " + Excerpt(key) + ": unknown field");

    ScriptedInput& script = reader.script;
    if (auto it = root.find("devKeys"); it != root.end()) {
        if (!it->is_boolean())
            return Fail(file + ": devKeys: must be true or false, got " + Shown(*it));
        script.devKeys_ = it->get<bool>();
    }
    std::optional<int64_t> end;
    if (auto it = root.find("end"); it != root.end()) {
        if (!it->is_number_integer() || it->get<int64_t>() < 0)
            return Fail(file + ": end: must be a frame number (an integer >= 0), got " +
                        Shown(*it));
        if (it->get<int64_t>() > kMaxFrame)
            return Fail(file + ": end: " + Shown(*it) +
                        " is past the last frame a timeline may use, " + std::to_string(kMaxFrame));
        end = it->get<int64_t>();
    }
    const auto events = root.find("events");
    if (events == root.end()) return Fail(file + ": events: missing");
    if (!events->is_array()) return Fail(file + ": events: must be an array");
    // An error from the first reading is not final when there is an end. With end 100, event 3 at
    // frame 120 and event 5 with an unknown key, the first reading reports event 5, and the second
    // finds event 3.
    if (end && (reader.error || reader.lastFrame > *end)) {
        // The end may follow the events in the file: read them again knowing it, so the first
        // event that is wrong is named, whether past the end or wrong otherwise.
        Reader again{file, end};
        read(again);
        // The error is set here: either the earlier fault turns up again or an event past the end
        // fails, if nothing before it does.
        return Fail(*again.error);
    }
    if (reader.error) return Fail(*reader.error);
    script.end_ = end;
    // Recorded timelines come in order; only one written out of order needs the sort's buffer.
    const auto earlier = [](const Step& a, const Step& b) { return a.frame < b.frame; };
    // Stable, so steps of one frame play in the order they were written. A tap at 10 followed by a
    // move at 10 already needs it, as the steps come out at 10, 11, 10.
    if (!std::is_sorted(script.steps_.begin(), script.steps_.end(), earlier))
        std::stable_sort(script.steps_.begin(), script.steps_.end(), earlier);
    script.steps_.shrink_to_fit();
    // script is a reference into the reader, so without the move the lists would be copied.
    return std::move(script);
}

// The path also serves as the file name at the front of Parse's messages.
Result<ScriptedInput> ScriptedInput::Load(const std::filesystem::path& path) {
    const Result<std::string> text = ReadTextFile(path, kMaxFileBytes);
    if (!text) return Fail(text.error());
    return Parse(*text, path.string());
}

// Plays all that is due up to frame: first the releases of earlier clicks, then the swipes under
// way, then the new steps. Since it compares with <=, frames that were skipped are caught up in
// one call. Frames must not run backwards, as the cursor does not go back.
void ScriptedInput::Feed(InputState& input, int64_t frame) {
    for (auto it = releases_.begin(); it != releases_.end();) {
        if (*it <= frame) {
            input.QueuePointerUp(lastPosition_);
            it = releases_.erase(it);
        } else {
            ++it;
        }
    }
    // A swipe under way moves once for each frame it has reached, and is done after its last.
    const auto glide = [&](Gliding& g) {
        const Glide& path = glides_[g.glide];
        // One move for each frame reached, including skipped ones. From (0, 0) to (100, 0) in 4
        // frames the moves land at x 25, 50, 75 and 100, so the last is exactly at the end.
        for (; g.moved < path.frames && g.start + g.moved <= frame; ++g.moved) {
            const float along = static_cast<float>(g.moved + 1) / static_cast<float>(path.frames);
            lastPosition_ = path.from + (path.to - path.from) * along;
            input.QueuePointerMove(lastPosition_);
        }
        return g.moved == path.frames;
    };
    // Moves each swipe on and drops the finished ones in the same pass. It runs before the new
    // steps so that a swipe's last move is queued ahead of its Up, even when frames were skipped.
    std::erase_if(gliding_, glide);
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        // The cursor moves on before the step runs, so a click that finds nothing is not tried
        // again on the next call.
        const Step& step = steps_[next_++];
        if (step.hasPosition) lastPosition_ = step.position;
        // Null for the other kinds, so warn, which reads the target through it, may be used only
        // for clicks and calls.
        const Call* call =
            step.kind == Kind::Click || step.kind == Kind::Call ? &calls_[step.detail] : nullptr;
        auto warn = [&](const std::string& problem) {
            Log::Warning("input: frame " + std::to_string(step.frame) + ": " +
                         (step.kind == Kind::Click ? "click " : "call ") + Excerpt(call->target) +
                         ": " + problem);
        };
        switch (step.kind) {
            case Kind::Down:
                input.QueuePointerDown(lastPosition_);
                break;
            case Kind::Up:
                input.QueuePointerUp(lastPosition_);
                break;
            case Kind::Move:
                input.QueuePointerMove(lastPosition_);
                break;
            case Kind::Glide: {
                Gliding g{step.frame, 0, step.detail};
                // The pass over running swipes is already over for this call, so the first move is
                // made here. A swipe of one frame is done at once and is not stored.
                if (!glide(g)) gliding_.push_back(g);
                break;
            }
            case Kind::KeyDown:
                input.QueueKeyDown(step.key);
                break;
            case Kind::KeyUp:
                input.QueueKeyUp(step.key);
                break;
            case Kind::Stick:
                input.QueueStick(step.position);
                break;
            case Kind::FocusLost:
                input.QueueFocusLost();
                break;
            case Kind::Click: {
                Vec2 centre;
                // The name is looked up when the click plays, not when the file is read, so the
                // position is the one the element has at that moment.
                if (!locator_ || !locator_(call->target, centre)) {
                    // A click on nothing means the timeline and the game went apart: stop.
                    if (!failure_)
                        failure_ = "input: frame " + std::to_string(step.frame) + ": click " +
                                   Excerpt(call->target) + ": no active UI element of that name";
                    // Nothing is pressed and no release is scheduled. Only the first failure is
                    // kept, as later ones may just follow from it.
                    break;
                }
                lastPosition_ = centre;
                input.QueuePointerDown(centre);
                // Counted from the frame being fed, not the step's own, so a click that plays late
                // still gets its release on a later frame than its press.
                releases_.push_back(frame + 1);
                break;
            }
            case Kind::Call: {
                if (!callHandler_) {
                    warn("nothing can run calls");
                } else if (Status ran = callHandler_(call->target, call->argument); !ran) {
                    warn(ran.error());
                }
                break;
            }
        }
    }
}

}  // namespace platform
