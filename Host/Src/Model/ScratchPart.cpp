/*
 * Reports a scratch part to the memory ledger for exactly as long as the object lives.
 */
#include "ScratchPart.hpp"

#include "Memory/MemoryLedger.hpp"

namespace Model {

ScratchPart::ScratchPart() {
    HostMemory::HandOut("scratch part", this);
}

ScratchPart::~ScratchPart() {
    HostMemory::TakeBack("scratch part", this);
}

} // namespace Model
