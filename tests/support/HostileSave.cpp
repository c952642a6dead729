/*
 * Builds a small binary save whose objects all refer back to one class record with very long
 * names, so the names are stored once but used many times.
 */
#include "support/HostileSave.h"

#include <string>

namespace testing_support {

namespace {

// Low byte first: 2 becomes 02 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The length goes first, seven bits per byte, with the top bit set while more follow: 300 is
// written as AC 02.
void PutText(std::vector<uint8_t>& out, size_t length, char fill) {
    size_t n = length;
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), length, static_cast<uint8_t>(fill));
}

}  // namespace

std::vector<uint8_t> AmplifyingSave(size_t totalBytes, size_t nameBytes) {
    std::vector<uint8_t> out;
    out.push_back(0);  // header, root 999999
    for (uint32_t v : {999999u, 0xFFFFFFFFu, 1u, 0u}) Put32(out, v);
    out.push_back(12);  // BinaryLibrary 2
    Put32(out, 2);
    PutText(out, nameBytes, 'L');
    out.push_back(5);  // ClassWithMembersAndTypes 1, no members, library 2
    Put32(out, 1);
    PutText(out, nameBytes, 'C');
    Put32(out, 0);
    Put32(out, 2);
    // Room is kept for a nine-byte object and the closing byte, so objects never push the stream
    // past totalBytes.
    for (uint32_t id = 2; out.size() + 9 + 1 <= totalBytes; ++id) {
        out.push_back(1);  // ClassWithId of metadata 1
        Put32(out, id);
        Put32(out, 1);
    }
    out.push_back(11);
    return out;
}

}  // namespace testing_support
