#pragma once
// Tesslin's own message texts (UTF-8), byte for byte as the user sees them.

// An output file could not be created or written; the path follows on the next line.
inline constexpr char kTextWriteFailed[] = "エラー： ファイルの書き込みに失敗しました";

// The written files do not merge back into the input; the first differing file follows.
inline constexpr char kTextProofFailed[] = "エラー： 分割結果が入力と一致しません";

// Merge (/merge NAME_etc.EXT). Merged: the new file on the next line, then whether it equals
// the original input where that still lies beside it.
inline constexpr char kTextMerged[] = "結合しました";
inline constexpr char kTextMergedSame[] = "元のファイルと一致します";
inline constexpr char kTextMergedDiffers[] = "元のファイルと一致しません";
// After "differs", one line per difference: "O0010: 3 行" (lines that differ), "O0020: 追加"
// (only in the merged file), "O0030: 欠落" (only in the original), "プログラム以外: 1 行".
inline constexpr char kTextMergedLines[] = " 行";
inline constexpr char kTextMergedAdded[] = "追加";
inline constexpr char kTextMergedMissing[] = "欠落";
inline constexpr char kTextMergedOutside[] = "プログラム以外";
// No file named, or a name that no split gives its remainder file.
inline constexpr char kTextMergeUsage[] = "エラー： 結合する _etc ファイルを指定してください";
// Nothing is written; the file in question follows on the next line.
inline constexpr char kTextMergeMissing[] = "エラー： ファイルが有りません";
inline constexpr char kTextMergeEdited[] = "エラー： ファイル前付加・後付加が見つかりません";
inline constexpr char kTextMergeAmbiguous[] = "エラー： プログラムの区切りが一つに決まりません";

// After the list of created files, when the split found what the user should know before taking
// the files to the machine: how many warnings, then the first one on the next line.
inline constexpr char kTextWarningsHead[] = "注意： 警告が ";
inline constexpr char kTextWarningsTail[] = " 件あります";

// A file named on the command line cannot be opened.
inline constexpr char kTextCannotOpen[] = "エラー： ファイルを開けません";
