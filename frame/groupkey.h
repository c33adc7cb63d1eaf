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
