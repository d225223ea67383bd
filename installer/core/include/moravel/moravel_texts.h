/*
 * Holds the wording that the installer shows to the user, as constants shared by every source file
 * that includes it. The literals have no u8 prefix, so the compiler must be set to emit UTF-8 for
 * them to match the UTF-8 text that UpgradeInteraction takes.
 */
#pragma once
// Moravel's user-interface texts (UTF-8).

namespace moravel {

// Where a text has the "エラー： " prefix, it is part of the constant, so a caller must not add
// another.
inline constexpr char kTextNoCommandFile[] = "エラー： コマンドファイルが有りません";
inline constexpr char kTextOperatingSystemIs32Bit[] = "エラー： ご使用のＯＳは３２ビットです";
inline constexpr char kTextPackageIs32Bit[] = "ご使用のＯＳは６４ビットですがインストールファイルは３２ビット対応です";
inline constexpr char kTextNoFolderChosen[] = "インストール先フォルダが選択されていません";
inline constexpr char kTextPickerTitle[] = "インストール先のフォルダを選択して下さい。";
inline constexpr char kTextNoPreviousVersion[] = "エラー： 指定フォルダに旧バージョンが有りません";
inline constexpr char kTextCopyNotStarted[] = "エラー：更新できませんでした";
inline constexpr char kTextCopyFailed[] = "エラー： ファイルのコピーに失敗しました";
inline constexpr char kTextRolledBack[] = "元のバージョンに戻しました";
inline constexpr char kTextFinished[] = "終了しました";
inline constexpr char kTextToolbarFailed[] = "エラー： ツールバー設定ファイルを更新できませんでした";
inline constexpr char kTextAnotherRun[] = "エラー： 他のMoravelが実行中です。終了してからやり直してください";
inline constexpr char kTextStateFolderUnusable[] = "エラー： 状態を記録するフォルダを使用できません";
inline constexpr char kTextUndeletedFiles[] = "エラー： 削除できないファイルがありました";
// DamagedPackageRefusal follows this with a second line naming the first problem, so it must stay
// a single line.
inline constexpr char kTextDamagedPackage[] = "エラー： パッケージが壊れています";
inline constexpr char kTextPathTooLong[] = "エラー： パスが長すぎるファイルがあります";
inline constexpr char kTextNotEnoughSpace[] = "エラー： インストール先の空き容量が足りません";
// The sentence speaks of "the following files", so it makes sense only with their names after it.
inline constexpr char kTextFilesInUse[] =
    "エラー： 次のファイルが他のプログラムで使用中です。プログラムを終了してから再試行してください";

// The status line while the run works; a count follows where the step knows it.
inline constexpr char kTextCopying[] = "コピー中…";
// No status text ends in a space, so a count needs its own separator: "コピー中…" becomes "コピー中… 1,234
// / 5,000".
inline constexpr char kTextProtectedFiles[] = "保護ファイル…";
inline constexpr char kTextUpdatingToolbar[] = "ツールバー更新中…";
inline constexpr char kTextWritingRegistry[] = "レジストリ書き込み中…";
inline constexpr char kTextDeletingFiles[] = "不要ファイル削除中…";

}  // namespace moravel
