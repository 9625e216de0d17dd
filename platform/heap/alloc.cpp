// The far heap. Blocks come from the C++ heap; what the program sees is a 400 KB pool that
// shrinks by each block's size rounded up to whole 16-byte paragraphs, plus one paragraph of
// bookkeeping, as the real-mode allocator charges.
#include "heap/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr unsigned long kPoolBytes = 400ul * 1024ul;
constexpr unsigned long kParagraph = 16;
// Requests above what a 20-bit address space could ever give are refused outright.
constexpr unsigned long kLargestRequest = 1ul << 20;

struct Block {
    unsigned long size;     // bytes asked for
    unsigned long charged;  // bytes taken from the pool
    bool counted;           // false once reset_accounting has forgotten it
};

struct Heap {
    std::mutex lock;
    std::map<const unsigned char*, Block> blocks;  // keyed by start address
    unsigned long used = 0;
};

Heap& the_heap() {
    static Heap* heap = new Heap;  // never destroyed: globals may free blocks at exit
    return *heap;
}

unsigned long charge_for(unsigned long nbytes) {
    return (nbytes + kParagraph - 1) / kParagraph * kParagraph + kParagraph;
}

}  // namespace

void* farmalloc(unsigned long nbytes) {
    if (nbytes == 0 || nbytes > kLargestRequest) return nullptr;
    Heap& heap = the_heap();
    std::lock_guard<std::mutex> guard(heap.lock);
    const unsigned long charged = charge_for(nbytes);
    if (charged > kPoolBytes - heap.used) return nullptr;
    auto* p = static_cast<unsigned char*>(std::malloc(nbytes));
    if (p == nullptr) return nullptr;
    heap.blocks[p] = Block{nbytes, charged, true};
    heap.used += charged;
    return p;
}

void* farcalloc(unsigned long nunits, unsigned long unitsz) {
    if (unitsz != 0 && nunits > kLargestRequest / unitsz) return nullptr;
    const unsigned long nbytes = nunits * unitsz;
    void* p = farmalloc(nbytes);
    if (p != nullptr) std::memset(p, 0, nbytes);
    return p;
}

void farfree(void* block) {
    if (block == nullptr) return;
    Heap& heap = the_heap();
    std::lock_guard<std::mutex> guard(heap.lock);
    auto it = heap.blocks.find(static_cast<const unsigned char*>(block));
    if (it == heap.blocks.end()) return;  // not ours: leave it alone rather than corrupt
    if (it->second.counted) heap.used -= it->second.charged;
    heap.blocks.erase(it);
    std::free(block);
}

unsigned long farcoreleft() {
    Heap& heap = the_heap();
    std::lock_guard<std::mutex> guard(heap.lock);
    return kPoolBytes - heap.used;
}

namespace heap {

long bytes_after(const void* p) {
    if (p == nullptr) return -1;
    const auto* q = static_cast<const unsigned char*>(p);
    Heap& h = the_heap();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.blocks.upper_bound(q);  // first block starting after q
    if (it == h.blocks.begin()) return -1;
    --it;
    const unsigned char* start = it->first;
    const auto offset = static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(q) -
                                                   reinterpret_cast<std::uintptr_t>(start));
    if (offset >= it->second.size) return -1;
    return static_cast<long>(it->second.size - offset);
}

void reset_accounting() {
    Heap& h = the_heap();
    std::lock_guard<std::mutex> guard(h.lock);
    for (auto& entry : h.blocks) entry.second.counted = false;
    h.used = 0;
}

}  // namespace heap
