// The key of a grouped read of several columns (Stmt_ReadGrouped with
// key_texts > 1), taken apart as the server wrote it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The |n| texts of |key| into |teile|; false when it holds another number.
bool Gruppenschluessel_Teile(std::string_view key, std::string_view* teile, std::size_t n);

// A whole number as the server wrote it in a key text; false for anything else.
bool Gruppenschluessel_Zahl(std::string_view text, int32_t* wert);

// The |n| texts of a slot's key, the last two its start and kind as whole
// numbers into |von| and |asw|; false when it is not such a key.
bool Gruppenschluessel_Slot(std::string_view key, std::string_view* teile, std::size_t n,
                            int32_t* von, int32_t* asw);
