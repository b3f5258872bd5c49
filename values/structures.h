// Structures in native memory: a structure dictionary laid out as bytes for a library routine, and
// read back from those bytes afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/text.h"

namespace wagora {

// Blocks larger than this are refused: no structure a script declares needs more, and a size typed
// by mistake must not allocate gigabytes.
inline constexpr size_t kMaxStructureBytes = 16 * 1024 * 1024;

// A structure laid out in native memory. It owns its bytes and one block of its own per "@" field;
// the address of that block is what the field holds. Every address stays valid while the object
// lives, also after it has been moved (the bytes live on the heap, nested blocks behind pointers).
class StructureBlock {
 public:
  struct Field {
    ustring name;
    size_t offset = 0;
    size_t size = 0;
    const StructureBlock* nested = nullptr;  // "@" fields: the block whose address they hold
  };

  StructureBlock(StructureBlock&&) = default;
  StructureBlock& operator=(StructureBlock&&) = default;

  uint8_t* Data() { return bytes_.data(); }
  const uint8_t* Data() const { return bytes_.data(); }
  size_t Size() const { return bytes_.size(); }
  // The fields in declaration order, as they were laid out: reading back follows this layout, so
  // it can never reach beyond the block.
  const std::vector<Field>& Fields() const { return fields_; }

 private:
  friend class StructureWriter;
  StructureBlock() = default;

  std::vector<uint8_t> bytes_;
  std::vector<Field> fields_;
  std::vector<std::unique_ptr<StructureBlock>> nested_;
};

// Lays a structure dictionary out in a new block: fields in "__Keys" order with their "__Size"
// sizes. Nothing (after a message) when the text is no structure, when its sizes do not add up to
// "__Total" or are negative or too large, when a field is too small for its kind ("@" needs room
// for an address, "!" 4 bytes, "%" 8 bytes), or when an integer field's value leaves 32 bits.
std::optional<StructureBlock> StructureToMemory(ustring_view structure);

// Reads every field of the block back into the structure's entries (nested "@" structures from
// their own blocks).
void MemoryToStructure(ustring& structure, const StructureBlock& block);

}  // namespace wagora
