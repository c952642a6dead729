/*
 * Synthesises short mono sound effects from a clip's name, without any audio file. Keywords in the
 * name select a small list of notes, which are then rendered as shaped sine waves or noise and
 * summed into one float buffer. The result depends only on the name and sample rate, so a clip
 * sounds the same each time.
 */
#include "platform/frontend/sdl_gl/ToneGenerator.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace platform {

namespace {

struct Note {
    float frequency;  // Hz; 0 is noise
    float start;      // seconds
    float length;     // seconds
    float level;
};

bool Has(const std::string& lower, std::string_view word) {
    return lower.find(word) != std::string::npos;
}

// Matching ignores case and the first group that fits wins, so the order of the tests matters:
// "GameOverHit" gets the falling notes for "over", not the thud for "hit".
std::vector<Note> NotesFor(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (Has(lower, "coin") || Has(lower, "collect") || Has(lower, "pick"))
        return {{988, 0, 0.07f, 0.5f}, {1319, 0.06f, 0.18f, 0.5f}};
    if (Has(lower, "win") || Has(lower, "finish") || Has(lower, "level") || Has(lower, "success"))
        return {{523, 0, 0.12f, 0.45f},
                {659, 0.1f, 0.12f, 0.45f},
                {784, 0.2f, 0.12f, 0.45f},
                {1047, 0.3f, 0.35f, 0.45f}};
    if (Has(lower, "fail") || Has(lower, "lose") || Has(lower, "over") || Has(lower, "death"))
        return {{392, 0, 0.18f, 0.45f}, {330, 0.16f, 0.18f, 0.45f}, {262, 0.32f, 0.4f, 0.45f}};
    if (Has(lower, "hit") || Has(lower, "crash") || Has(lower, "obsta") || Has(lower, "break"))
        return {{0, 0, 0.12f, 0.35f}, {110, 0, 0.2f, 0.6f}};
    if (Has(lower, "click") || Has(lower, "button") || Has(lower, "tap") || Has(lower, "ui"))
        return {{1200, 0, 0.04f, 0.35f}};
    if (Has(lower, "flap") || Has(lower, "jump") || Has(lower, "hop"))
        return {{440, 0, 0.09f, 0.4f}, {660, 0.03f, 0.09f, 0.3f}};
    // Any other name: one soft note whose pitch the name picks, so distinct clips differ.
    unsigned hash = 2166136261u;
    // An FNV-1a hash picks one of 24 semitone steps above 330 Hz: a remainder of 0 gives 330 Hz,
    // 12 gives 660 Hz.
    for (char c : lower) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return {{330.0f * std::pow(2.0f, static_cast<float>(hash % 24) / 12.0f), 0, 0.15f, 0.4f}};
}

}  // namespace

std::vector<float> GenerateTone(std::string_view name, int sampleRate) {
    const std::vector<Note> notes = NotesFor(name);
    float end = 0;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    // The buffer reaches to the end of the latest note; the extra sample keeps it from being
    // empty.
    std::vector<float> samples(static_cast<size_t>(end * static_cast<float>(sampleRate)) + 1, 0.0f);
    // The fixed seed makes the noise repeatable between calls.
    unsigned noise = 22222;
    for (const Note& n : notes) {
        const size_t first = static_cast<size_t>(n.start * static_cast<float>(sampleRate));
        const size_t count = static_cast<size_t>(n.length * static_cast<float>(sampleRate));
        // The bound on samples.size() guards against start and length being rounded down
        // separately from their sum.
        for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
            // Time counts from the note's own start, so each note has its own envelope and phase.
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            // A 5 ms attack and an exponential tail: no clicks at either end.
            const float envelope = std::min(1.0f, t / 0.005f) * std::exp(-4.0f * t / n.length) *
                                   std::min(1.0f, (n.length - t) / 0.01f);
            float wave;
            if (n.frequency <= 0) {
                noise = noise * 1103515245u + 12345u;
                // Maps the 15-bit value 0 to 32767 onto -1 up to just below 1.
                wave = static_cast<float>((noise >> 16) & 0x7FFF) / 16384.0f - 1.0f;
            } else {
                const float phase = 2.0f * Mathf::kPi * n.frequency * t;
                // A quieter octave overtone colours the tone; the weights add up to 1, so the wave
                // stays within -1 to 1.
                wave = std::sin(phase) * 0.8f + std::sin(2 * phase) * 0.2f;
            }
            // Adding lets overlapping notes mix: the second coin note starts at 0.06 s, before the
            // first ends at 0.07 s. Nothing clamps the sum, so the levels of overlapping notes
            // should total at most 1.
            samples[first + i] += wave * envelope * n.level;
        }
    }
    return samples;
}

}  // namespace platform
