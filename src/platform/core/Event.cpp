/*
 * Keeps subscribers in one ordered list that they may change while it is being walked. Each
 * subscription change raises version_; a removal during a raise stamps the entry with the new
 * version and leaves it in place, and the outermost raise compacts the list at its end.
 */
#include "platform/core/Event.h"

#include <algorithm>

namespace platform {

namespace {
Event::RaiseObserver g_observer = nullptr;
}

void Event::SetRaiseObserver(RaiseObserver observer) {
    g_observer = observer;
}

void Event::Insert(void* target, Thunk thunk) {
    ++version_;
    entries_.push_back(Entry{target, thunk, 0});
}

void Event::Erase(void* target, Thunk thunk) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->removedAt == 0 && it->target == target && it->thunk == thunk) {
            ++version_;
            if (raising_ > 0) {
                // Still called by the raise in progress; compacted once it is over.
                it->removedAt = version_;
                needsCompact_ = true;
            } else {
                // base() of a reverse iterator points one past its element, hence the step with
                // next.
                entries_.erase(std::next(it).base());
            }
            return;
        }
    }
}

void Event::Raise() {
    if (g_observer && name_[0] != '\0') g_observer(*this);
    if (entries_.empty()) return;
    // Entries added during the raise land past count and wait for the next one.
    const size_t count = entries_.size();
    const uint64_t startVersion = version_;
    ++raising_;
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        // A copy, because the call may add a subscriber and reallocate entries_.
        const Entry e = entries_[i];
        // With startVersion 5, a removal during this raise is stamped 6 and the entry is still
        // called; a nested raise that starts at 6 skips it.
        if (e.removedAt != 0 && e.removedAt <= startVersion) continue;  // gone before this raise
        e.thunk(e.target);
    }
    if (--raising_ == 0 && needsCompact_) Compact();
}

void Event::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removedAt != 0; });
    needsCompact_ = false;
}

void Event::Clear() {
    ++version_;
    if (raising_ > 0) {
        for (Entry& e : entries_)
            if (e.removedAt == 0) e.removedAt = version_;
        needsCompact_ = true;
    } else {
        entries_.clear();
    }
}

size_t Event::subscriberCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.removedAt == 0; }));
}

}  // namespace platform
