#pragma once
// In-place Fisher-Yates shuffles over any list or array, drawing from the operating system's
// random bytes, so the order cannot be guessed from the game seed.

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace ZarvGames::Utils {

class ZarvUtils {
  public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(std::span<T>(list));
    }
    template <class T>
    static void Shuffle(std::span<T> array) {
        size_t n = array.size();
        while (n > 1) {
            const size_t k = PickBelow(n);
            --n;
            std::swap(array[k], array[n]);
        }
    }

    // Where the bytes come from; tests put a scripted source here. Empty means the system's.
    using ByteSource = std::function<uint8_t()>;
    static void SetByteSource(ByteSource source);

  private:
    // A uniform index below n. One byte covers n up to 255; longer sequences draw four bytes
    // per index so every element can still move anywhere.
    static size_t PickBelow(size_t n);
};

}  // namespace ZarvGames::Utils
