#pragma once
// Tesslin's own message texts (UTF-8), byte for byte as the user sees them.

// An output file could not be created or written; the path follows on the next line.
inline constexpr char kTextWriteFailed[] = "エラー： ファイルの書き込みに失敗しました";

// A file named on the command line cannot be opened.
inline constexpr char kTextCannotOpen[] = "エラー： ファイルを開けません";
