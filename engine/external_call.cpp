// Calling a library routine with script variables as its arguments, and writing them back.
#include "engine/external_call.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "encoding/cp932.h"
#include "engine/errors.h"
#include "values/brackets.h"
#include "values/number.h"
#include "values/structures.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora {

namespace {

enum class ArgumentKind { kCell, kStructure, kBytes, kNumber, kText };

// One argument with the memory it points at; that memory lives until the variable is written back.
struct Argument {
  ustring name;
  ArgumentKind kind = ArgumentKind::kText;
  int32_t integer = 0;                  // the cell, or the number passed by value
  std::vector<uint8_t> bytes;           // byte buffer, or zero-terminated text
  ustring structure;                    // the structure text before the call
  std::optional<StructureBlock> block;  // the structure laid out
};

std::vector<ustring> ArgumentNames(ustring_view argumentText) {
  ustring text(argumentText);
  NormalizeSeparators(text);
  std::vector<ustring> names;
  if (TrimAllBlanks(text).empty()) return names;
  size_t begin = 0;
  while (true) {
    const size_t comma = NextSeparator(text, begin, false);
    names.push_back(TrimAllBlanks(
        ustring_view(text).substr(begin, comma == 0 ? ustring::npos : comma - 1 - begin)));
    if (comma == 0) return names;
    begin = comma;
  }
}

// Prepares one argument from its variable's value; false (after a message) when it cannot be.
bool Prepare(Argument& argument, const ustring& value) {
  auto toInt32 = [&](double number) {
    const auto integer = ToInt32(number);
    if (!integer) ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning, {}, argument.name);
    argument.integer = integer.value_or(0);
    return integer.has_value();
  };
  switch (argument.name[0]) {
    case u'*':
      argument.kind = ArgumentKind::kCell;
      return toInt32(ToNumber(value));
    case u'@':
      argument.kind = ArgumentKind::kStructure;
      argument.structure = value;
      argument.block = StructureToMemory(value);
      return argument.block.has_value();
    case u'#': {
      argument.kind = ArgumentKind::kBytes;
      const std::string bytes = ByteListToBytes(value);
      argument.bytes.assign(bytes.begin(), bytes.end());
      return true;
    }
    default:
      break;
  }
  if (const auto number = ParseNumber(value)) {
    argument.kind = ArgumentKind::kNumber;
    return toInt32(*number);
  }
  argument.kind = ArgumentKind::kText;
  const std::string text = EncodeCp932(StripEnclosing(value, u'「', u'」'));
  argument.bytes.assign(text.begin(), text.end());
  argument.bytes.push_back(0);
  return true;
}

platform::NativeArgument Pass(Argument& argument) {
  switch (argument.kind) {
    case ArgumentKind::kCell:
      return platform::NativeArgument::Address(&argument.integer);
    case ArgumentKind::kStructure:
      return platform::NativeArgument::Address(argument.block->Data());
    case ArgumentKind::kBytes:
    case ArgumentKind::kText:
      return platform::NativeArgument::Address(argument.bytes.data());
    case ArgumentKind::kNumber:
      break;
  }
  return platform::NativeArgument::Integer(argument.integer);
}

// What the variable holds after the call.
ustring ValueAfter(Argument& argument) {
  switch (argument.kind) {
    case ArgumentKind::kCell:
    case ArgumentKind::kNumber:
      return IntToText(argument.integer);
    case ArgumentKind::kBytes:
      return BytesToByteList(std::string_view(reinterpret_cast<const char*>(argument.bytes.data()),
                                              argument.bytes.size()));
    case ArgumentKind::kStructure:
      MemoryToStructure(argument.structure, *argument.block);
      return argument.structure;
    case ArgumentKind::kText:
      break;
  }
  // Up to the first zero inside the buffer; the terminator this runtime put there bounds it.
  const auto end = std::find(argument.bytes.begin(), argument.bytes.end(), uint8_t{0});
  return DecodeCp932(std::string_view(reinterpret_cast<const char*>(argument.bytes.data()),
                                      static_cast<size_t>(end - argument.bytes.begin())));
}

}  // namespace

int32_t CallExternal(platform::NativeRoutine routine, ustring_view argumentText) {
  const std::vector<ustring> names = ArgumentNames(argumentText);
  std::vector<ustring> values;
  values.reserve(names.size());
  for (const ustring& name : names) {
    const Variable* variable = name.empty() ? nullptr : FindVariable(name);
    if (!variable) {
      ShowCatalogueError(ErrorId::MissingCommandArguments, kIconWarning, {}, name);
      return 0;
    }
    values.push_back(variable->Value());
  }

  // Every argument is prepared before any address is taken, and the list is not resized after.
  std::vector<Argument> arguments(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    arguments[i].name = names[i];
    if (!Prepare(arguments[i], values[i])) return 0;
  }
  std::vector<platform::NativeArgument> passed;
  passed.reserve(arguments.size());
  for (Argument& argument : arguments) passed.push_back(Pass(argument));

  const std::optional<int32_t> result = platform::CallNative(routine, passed);
  if (!result) ShowCatalogueError(ErrorId::ExternalCallFailed, kIconInformation);

  // From the last argument to the first: a variable passed twice keeps what its first use left.
  for (size_t i = arguments.size(); i-- > 0;) {
    StoreVariable(arguments[i].name, ValueAfter(arguments[i]));
  }
  return result.value_or(0);
}

}  // namespace wagora
