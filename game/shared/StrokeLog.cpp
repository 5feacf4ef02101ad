// StrokeLog: recording, the binary form, and checking a log against its picture.
#include "game/shared/StrokeLog.h"

#include <cmath>
#include <cstring>

#include "engine/base/BackgroundWork.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// The first four bytes of every log; decode refuses data that starts differently.
constexpr char kMagic[4] = {'Q', 'Z', 'S', 'L'};
// Size of the fingerprint that closes the file, which covers all the bytes before it.
constexpr std::size_t kHashSize = 8;

// Appends values as raw bytes with no padding or type marks, so the order and the exact type of
// each put must match the get calls in decode and readEdit.
class Writer {
public:
    std::vector<std::uint8_t> bytes;
    template <typename T>
    void put(T value) {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));  // the file is little-endian, as our targets are
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
};

// A cursor over bytes it does not own, so they must outlive it. A get that would run past the end
// returns false and leaves both the value and the position as they were.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
    template <typename T>
    bool get(T& value) {
        if (left_ < sizeof(T)) return false;
        std::memcpy(&value, data_, sizeof(T));
        data_ += sizeof(T);
        left_ -= sizeof(T);
        return true;
    }
    std::size_t left() const { return left_; }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

// One stroke sample in the file: x, y and the 16-bit gap, 10 bytes in all. It must follow any
// change to what encode writes per point.
constexpr std::size_t kSampleBytes = 4 + 4 + 2;

// Reads one edit in the order encode writes it. False means the data ended early or held a value
// that is not allowed, and the edit may then be half filled, so the caller has to drop it.
bool readEdit(Reader& in, StrokeLogEdit& edit) {
    std::uint8_t kind = 0;
    if (!in.get(kind) || !in.get(edit.pauseMs)) return false;
    edit.kind = static_cast<StrokeLogEdit::Kind>(kind);
    switch (edit.kind) {
    case StrokeLogEdit::Kind::Stroke: {
        std::uint8_t eraser = 0;
        std::uint32_t count = 0;
        if (!in.get(eraser) || eraser > 1 || !in.get(edit.colour.r) || !in.get(edit.colour.g) ||
            !in.get(edit.colour.b) || !in.get(edit.nibScale) || !std::isfinite(edit.nibScale) || !in.get(count)) {
            return false;
        }
        edit.eraser = eraser == 1;
        // Checked before the resize, so a wrong count cannot ask for a huge allocation. With 45
        // bytes left, at most 4 samples fit and a count of 5 is refused.
        if (count > in.left() / kSampleBytes) return false;
        edit.points.resize(count);
        edit.gapsMs.resize(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!in.get(edit.points[i].x) || !in.get(edit.points[i].y) || !in.get(edit.gapsMs[i])) return false;
            if (!std::isfinite(edit.points[i].x) || !std::isfinite(edit.points[i].y)) return false;
        }
        return true;
    }
    case StrokeLogEdit::Kind::Fill: {
        std::uint16_t region = 0;
        if (!in.get(region) || !in.get(edit.colour.r) || !in.get(edit.colour.g) || !in.get(edit.colour.b)) return false;
        edit.region = region;
        return true;
    }
    case StrokeLogEdit::Kind::FreshPage:
        return true;
    }
    // Reached by a kind byte that matches no case. Its length is unknown, so the edits after it
    // could not be found either.
    return false;
}

}  // namespace

// Copies only the edits in effect; those undone but still open to redo are left out.
std::vector<StrokeLogEdit> StrokeLog::edits() const {
    return {edits_.begin(), edits_.begin() + static_cast<std::ptrdiff_t>(inEffect_)};
}

void StrokeLog::record(StrokeLogEdit edit) {
    // Cuts off the undone edits, so a new edit ends the chance to redo them. With 5 edits and 2
    // undone, inEffect_ is 3; recording leaves 4 edits, all in effect.
    edits_.resize(inEffect_);
    edits_.push_back(std::move(edit));
    ++inEffect_;
}

void StrokeLog::undo() {
    // Only the count moves. The edit stays in edits_ for redo until the next record.
    if (inEffect_ > 0) --inEffect_;
}

void StrokeLog::redo() {
    if (inEffect_ < edits_.size()) ++inEffect_;
}

// Writes the magic, version, size, picture fingerprint and edit count, then the edits in effect,
// and last the fingerprint of all that. Undone edits are not stored, so they cannot be redone
// after loading.
std::vector<std::uint8_t> StrokeLog::encode() const {
    Writer out;
    out.bytes.insert(out.bytes.end(), kMagic, kMagic + 4);
    out.put(kVersion);
    out.put(static_cast<std::uint16_t>(width));
    out.put(static_cast<std::uint16_t>(height));
    out.put(pictureFingerprint);
    out.put(static_cast<std::uint32_t>(inEffect_));
    for (std::size_t k = 0; k < inEffect_; ++k) {
        const StrokeLogEdit& edit = edits_[k];
        out.put(static_cast<std::uint8_t>(edit.kind));
        out.put(edit.pauseMs);
        if (edit.kind == StrokeLogEdit::Kind::Stroke) {
            out.put(static_cast<std::uint8_t>(edit.eraser ? 1 : 0));
            out.put(edit.colour.r), out.put(edit.colour.g), out.put(edit.colour.b);
            out.put(edit.nibScale);
            out.put(static_cast<std::uint32_t>(edit.points.size()));
            for (std::size_t i = 0; i < edit.points.size(); ++i) {
                out.put(edit.points[i].x), out.put(edit.points[i].y);
                // A point without a recorded gap is stored with 0, so every point has a full
                // sample and decode gets two lists of equal length.
                out.put(i < edit.gapsMs.size() ? edit.gapsMs[i] : std::uint16_t{0});
            }
        } else if (edit.kind == StrokeLogEdit::Kind::Fill) {
            out.put(static_cast<std::uint16_t>(edit.region));
            out.put(edit.colour.r), out.put(edit.colour.g), out.put(edit.colour.b);
        }
    }
    out.put(fingerprint(out.bytes.data(), out.bytes.size()));
    return out.bytes;
}

// Replaces whatever this log held. Any failure returns false and leaves an empty log, never a
// partly read one.
bool StrokeLog::decode(const std::vector<std::uint8_t>& bytes) {
    *this = StrokeLog();
    if (bytes.size() < 4 + kHashSize || std::memcmp(bytes.data(), kMagic, 4) != 0) return false;
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - kHashSize, kHashSize);
    // Compared before any field is parsed, so a cut or altered file is normally refused here; the
    // checks further on cover data whose fingerprint matches but whose content does not fit.
    if (stored != fingerprint(bytes.data(), bytes.size() - kHashSize)) return false;

    // Spans only what lies between the magic and the closing fingerprint, so no field can be read
    // out of the fingerprint.
    Reader in(bytes.data() + 4, bytes.size() - 4 - kHashSize);
    std::uint16_t version = 0, w = 0, h = 0;
    std::uint32_t count = 0;
    if (!in.get(version) || version != kVersion || !in.get(w) || !in.get(h) || !in.get(pictureFingerprint) ||
        !in.get(count)) {
        *this = StrokeLog();
        return false;
    }
    std::vector<StrokeLogEdit> edits;
    for (std::uint32_t k = 0; k < count; ++k) {
        StrokeLogEdit edit;
        if (!readEdit(in, edit)) {
            *this = StrokeLog();
            return false;
        }
        edits.push_back(std::move(edit));
    }
    // Bytes left after the last edit mean that the count and the content disagree.
    if (in.left() != 0) {
        *this = StrokeLog();
        return false;
    }
    width = w, height = h;
    edits_ = std::move(edits);
    // All loaded edits count as in effect, so undo can step back through them and redo has nothing
    // to do at first.
    inEffect_ = edits_.size();
    return true;
}

// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits, so the order of
// the bytes matters as well as their values. Stored logs depend on both constants: changing either
// makes decode refuse them.
std::uint64_t StrokeLog::fingerprint(const std::uint8_t* data, std::size_t size) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

// Returns 0 for a file that is unreadable or empty, which writeBeside takes as having no picture
// to belong to.
std::uint64_t StrokeLog::fileFingerprint(const std::string& path) {
    std::string bytes;
    if (!engine::FileUtils::instance().readFileAt(path, bytes) || bytes.empty()) return 0;
    return fingerprint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string StrokeLog::pathFor(const std::string& picturePath) {
    const std::size_t dot = picturePath.rfind('.');
    const std::size_t slash = picturePath.rfind('/');
    // A dot counts only after the last slash: "a/pic.png" gives "a/pic.strokes", while "a.b/pic"
    // keeps its whole path and gives "a.b/pic.strokes".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? picturePath.substr(0, dot) : picturePath) + ".strokes";
}

bool StrokeLog::loadFor(const std::string& picturePath, StrokeLog& log) {
    engine::FileUtils& files = engine::FileUtils::instance();
    const std::string path = pathFor(picturePath);
    // No log is an ordinary case, so it returns without a warning and leaves the caller's log
    // untouched.
    if (!files.isFileExist(path)) return false;
    if (!log.decode(files.getDataFromFile(path))) {
        engine::logWarning("STROKES: %s is damaged; it is not shown", path.c_str());
        return false;
    }
    // The log may be intact and still describe other pixels, if the picture was replaced after the
    // log was written.
    if (log.pictureFingerprint != fileFingerprint(picturePath)) {
        engine::logWarning("STROKES: %s belongs to another version of its picture", path.c_str());
        log = StrokeLog();
        return false;
    }
    return true;
}

// Once the picture is on disk the log follows it, so a log can never pass for the making of
// another version of the picture.
void StrokeLog::writeBeside(const std::optional<StrokeLog>& log, const std::string& picturePath) {
    const std::string logPath = pathFor(picturePath);
    if (!log) {
        // Without a log for the new picture, an older one at this path would describe the wrong
        // making, so it is removed.
        engine::runInBackground([logPath] { return engine::FileUtils::instance().removeFile(logPath); }, nullptr);
        return;
    }
    engine::runInBackground(
        [copy = *log, picturePath, logPath]() mutable {
            // Read inside the job, not when it is queued, so that it reflects the file on disk at
            // that time. Only the job's copy is stamped; the caller's log is not changed.
            copy.pictureFingerprint = fileFingerprint(picturePath);
            const std::vector<std::uint8_t> bytes = copy.encode();
            // A fingerprint of 0 skips the write and ends in the warning below.
            return copy.pictureFingerprint != 0 &&
                   engine::FileUtils::instance().writeDataToFile(bytes.data(), bytes.size(), logPath);
        },
        [logPath](bool written) {
            if (!written) engine::logWarning("STROKES: %s was not written", logPath.c_str());
        });
}
