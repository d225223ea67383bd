/*
 * Pins down text-mode file access byte for byte: reading drops a CR that stands before an LF and
 * stops at Ctrl-Z, writing turns an LF into CR LF, and an open file refuses a second open. The
 * tests put raw bytes on disk, pass them through a TextFile, and compare the text it hands out or
 * the raw bytes it leaves. Writers are closed before their output is examined, since text may
 * still be buffered and the file is still held. Input sizes are chosen around the 64 KiB
 * read-ahead, where a CR LF pair can be cut in two.
 */
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_folder.h"

namespace {

using platform::TextFile;
using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

std::vector<std::string> ReadAllLines(const std::string& path) {
    TextFile file;
    // EXPECT, not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns a vector.
    EXPECT_TRUE(file.OpenForRead(path));
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line)) lines.push_back(line);
    // The failed read at the end must empty the string, so that the last line is not left there to
    // be taken for a new one.
    EXPECT_TRUE(line.empty());
    return lines;
}

std::vector<std::string> ReadAllPieces(const std::string& path) {
    TextFile file;
    EXPECT_TRUE(file.OpenForRead(path));
    std::vector<std::string> pieces;
    char buffer[512];
    std::size_t length = 0;
    // A 512-byte buffer gives pieces of at most 511 bytes, with one byte for the null. The LF
    // stays in the piece, which is how a finished line differs from one that was cut. The length
    // has to be used because the text may hold NULs.
    while (file.ReadRawLine(buffer, sizeof buffer, length)) {
        EXPECT_EQ(buffer[length], '\0');
        pieces.emplace_back(buffer, length);
    }
    EXPECT_EQ(length, 0u);
    return pieces;
}

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

TEST(TextFileRead, TextModeLineEnds) {
    // A CR goes only when an LF follows directly, so "a\r\r\nb" gives "a\r" and "b". The literals
    // are split behind \x1A because a following b or c would be read as another hex digit. The NUL
    // case needs its length of 5, or the string would end after "a".
    const std::vector<ReadCase> cases = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf only", "a\nb\n", {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"empty lines", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"lone cr stays", "a\rb\r\n", {"a\rb"}},
        {"cr cr lf", "a\r\r\nb", {"a\r", "b"}},
        {"cr at the end", "a\r", {"a\r"}},
        {"ctrl-z ends the file", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
        {"ctrl-z at a line start", "a\r\n\x1A" "b\r\n", {"a"}},
        {"cr before ctrl-z", "a\r\x1A\n", {"a\r"}},
        {"nul passes", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"empty file", "", {}},
    };
    for (const ReadCase& c : cases) {
        TestFolder folder;
        const std::string path = folder.Path("in.txt");
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadAllLines(path), c.lines) << c.name;
    }
}

TEST(TextFileRead, RawLinePiecesOf511Bytes) {
    TestFolder folder;
    const std::string path = folder.Path("pieces.txt");
    const std::string line511(511, 'x');
    const std::string line510(510, 'y');
    const std::string line512(512, 'z');
    // The CR is gone before the bytes are counted: 510 y's with CR LF take 512 bytes on disk but
    // 511 in the piece, which just fits. With 511 x's the piece is full and the LF has to come
    // alone.
    WriteBytes(path, line510 + "\r\n" + line511 + "\r\n" + line512 + "\n" + std::string("n\0l", 3));
    const std::vector<std::string> pieces = ReadAllPieces(path);
    const std::vector<std::string> expected = {
        line510 + "\n",         // 511 bytes with the LF: one piece
        line511, "\n",          // the LF comes next
        std::string(511, 'z'), "z\n",
        std::string("n\0l", 3),  // NUL does not cut the piece short
    };
    EXPECT_EQ(pieces, expected);
}

TEST(TextFileRead, CrLfAcrossTheReadBuffer) {
    // CR LF pairs and a lone CR at every offset around the 64 KiB read-ahead boundary.
    TestFolder folder;
    const std::string path = folder.Path("boundary.txt");
    for (std::size_t shift = 0; shift < 4; ++shift) {
        // With shift 0 the CR LF fills the last two bytes of the first 65536. With shift 1 the CR
        // is the last byte and its LF the first of the next fill, so the reader must look further
        // before it decides about the CR. Shifts 2 and 3 put the pair wholly behind the boundary.
        const std::string head(65536 - 2 + shift, 'a');
        WriteBytes(path, head + "\r\nb\rc\r\n");
        const std::vector<std::string> lines = ReadAllLines(path);
        ASSERT_EQ(lines.size(), 2u) << shift;
        EXPECT_EQ(lines[0], head);
        EXPECT_EQ(lines[1], "b\rc");
    }
}

TEST(TextFileRead, BulkReadMatchesLineReading) {
    TestFolder folder;
    const std::string path = folder.Path("bulk.txt");
    std::string bytes, text;
    for (int i = 0; i < 50000; ++i) {
        std::string line = "N";
        line += std::to_string(i);
        line += i % 7 == 0 ? "\r G01 X1.0" : " G01 X1.0";
        bytes += line + "\r\n";
        text += line + "\n";
    }
    WriteBytes(path, bytes + "\x1A" "ignored");
    TextFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    std::string read;
    // An odd size, so that the calls end at changing places within the lines and do not line up
    // with the 64 KiB read-ahead.
    char buffer[4093];
    for (std::size_t got; (got = file.ReadText(buffer, sizeof buffer)) > 0;) read.append(buffer, got);
    EXPECT_EQ(read, text);
}

TEST(TextFileWrite, LineFeedsBecomeCrLf) {
    TestFolder folder;
    const std::string path = folder.Path("out.txt");
    {
        TextFile file;
        ASSERT_TRUE(file.OpenForWrite(path));
        // The writer looks at LFs alone: the CR already before the second one stays and another is
        // added, giving CR CR LF. These 8 characters become 10 bytes.
        EXPECT_TRUE(file.WriteText("a\nb\r\nc\rd"));
        // Ctrl-Z ends a text when reading, but is an ordinary byte when writing, as is NUL. The 3
        // characters become 4 bytes, 14 with those above.
        EXPECT_TRUE(file.WriteText(std::string("\x1A\0\n", 3)));
    }  // the destructor closes and flushes
    EXPECT_EQ(ReadBytes(path), std::string("a\r\nb\r\r\nc\rd\x1A\0\r\n", 14));
}

TEST(TextFileWrite, LargeWriteRoundTrip) {
    TestFolder folder;
    const std::string path = folder.Path("large.txt");
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i) + "\n";
    TextFile file;
    ASSERT_TRUE(file.OpenForWrite(path));
    ASSERT_TRUE(file.WriteText(text));
    ASSERT_TRUE(file.FlushText());
    // The file must be released here, because ReadAllLines opens the same path and would be
    // refused.
    file.Close();
    EXPECT_EQ(ReadAllLines(path).size(), 200000u);
    // Each of the 200000 lines gains one CR.
    EXPECT_EQ(ReadBytes(path).size(), text.size() + 200000);
}

TEST(TextFileOpen, ReadAndUpdateNeverCreate) {
    TestFolder folder;
    const std::string path = folder.Path("absent.txt");
    TextFile file;
    EXPECT_FALSE(file.OpenForRead(path));
    EXPECT_FALSE(file.OpenForUpdate(path));
    EXPECT_FALSE(file.IsOpen());
    // The failed opens must not leave an empty file behind either.
    EXPECT_EQ(ReadBytes(path), "<missing>");
    EXPECT_FALSE(file.OpenForRead(folder.Path()));  // a folder is no text file
}

// Appending writes behind every byte, a Ctrl-Z included, and never creates the file.
TEST(TextFileOpen, AppendWritesAtTheEnd) {
    TestFolder folder;
    const std::string path = folder.Path("log.txt");
    TextFile file;
    EXPECT_FALSE(file.OpenForAppend(path));
    EXPECT_EQ(ReadBytes(path), "<missing>");
    WriteBytes(path, std::string("one\r\n\x1a" "two\r", 10));
    ASSERT_TRUE(file.OpenForAppend(path));
    ASSERT_TRUE(file.WriteText("three\n"));
    file.Close();
    // The new text follows the old last CR directly, with no line end put between: 10 old bytes,
    // then "three" and CR LF, make 17.
    EXPECT_EQ(ReadBytes(path), std::string("one\r\n\x1a" "two\rthree\r\n", 17));
    TextFile other;
    ASSERT_TRUE(file.OpenForAppend(path));
    // An append open also shuts out others; the table of opens in EveryOpenDeniesSharing does not
    // include it.
    EXPECT_FALSE(other.OpenForRead(path));
}

TEST(TextFileOpen, WriteEmptiesAnExistingFile) {
    TestFolder folder;
    const std::string path = folder.Path("old.txt");
    WriteBytes(path, "old contents\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForWrite(path));
    // Nothing was written, so the opening alone has emptied the file.
    file.Close();
    EXPECT_EQ(ReadBytes(path), "");
}

TEST(TextFileOpen, EveryOpenDeniesSharing) {
    TestFolder folder;
    const std::string path = folder.Path("shared.txt");
    WriteBytes(path, "keep\r\n");
    using Open = bool (TextFile::*)(const std::string&);
    const Open opens[] = {&TextFile::OpenForRead, &TextFile::OpenForWrite, &TextFile::OpenForUpdate};
    // All nine pairs are tried. The second open must fail while the first is held and succeed once
    // it is closed, which shows that the holder was the cause.
    for (Open first : opens) {
        for (Open second : opens) {
            TextFile holder;
            ASSERT_TRUE((holder.*first)(path));
            TextFile other;
            EXPECT_FALSE((other.*second)(path));
            holder.Close();
            EXPECT_TRUE((other.*second)(path));
            other.Close();
            // A write open has emptied the file, so its contents are put back for the next pair,
            // after both objects have let go.
            WriteBytes(path, "keep\r\n");
        }
    }
}

TEST(TextFileOpen, RefusedWriteOpenLeavesTheContents) {
    TestFolder folder;
    const std::string path = folder.Path("held.txt");
    WriteBytes(path, "precious\r\n");
    TextFile holder;
    ASSERT_TRUE(holder.OpenForRead(path));
    TextFile writer;
    // The file may be emptied only once the open has been granted; emptying it first would destroy
    // the holder's contents even though the open fails.
    EXPECT_FALSE(writer.OpenForWrite(path));
    std::string line;
    ASSERT_TRUE(holder.ReadLine(line));
    EXPECT_EQ(line, "precious");
}

TEST(TextFileUpdate, ReadThenEmptyAndRewrite) {
    TestFolder folder;
    const std::string path = folder.Path("layout.txt");
    WriteBytes(path, "one\r\ntwo\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForUpdate(path));
    std::string line;
    std::vector<std::string> lines;
    while (file.ReadLine(line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // After the last line the position is at the end of the file, so text written without this
    // step would land behind the old lines, not in their place.
    ASSERT_TRUE(file.EmptyAndRewind());
    EXPECT_TRUE(file.WriteText("one\ntwo\nthree\n"));
    EXPECT_TRUE(file.FlushText());
    file.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nthree\r\n");
}

TEST(TextFileUpdate, WriteLandsBehindWhatWasRead) {
    TestFolder folder;
    const std::string path = folder.Path("patch.txt");
    WriteBytes(path, "one\r\ntwo\r\nthree\r\n");
    TextFile file;
    ASSERT_TRUE(file.OpenForUpdate(path));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    // The write must go to offset 5, just behind "one" and its CR LF, however far the read-ahead
    // has got. It replaces the t and moves nothing, and the next read goes on at offset 6 with
    // "wo".
    EXPECT_TRUE(file.WriteText("T"));
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "wo");
    file.Close();
    EXPECT_EQ(ReadBytes(path), "one\r\nTwo\r\nthree\r\n");
}

}  // namespace

namespace {

// What a file gets when `bytes` are read in text mode and written in text mode again.
std::string TextModeCopy(const std::string& path, const std::string& bytes, std::size_t chunk) {
    WriteBytes(path, bytes);
    TextFile in;
    EXPECT_TRUE(in.OpenForRead(path));
    std::string text;
    std::vector<char> buffer(chunk);
    for (std::size_t got; (got = in.ReadText(buffer.data(), chunk)) > 0;) text.append(buffer.data(), got);
    in.Close();
    TextFile out;
    EXPECT_TRUE(out.OpenForWrite(path + ".out"));
    EXPECT_TRUE(out.WriteText(text));
    // Closing comes before the bytes are read back, and its result is checked so that a failed
    // last write does not pass unnoticed.
    EXPECT_TRUE(out.Close());
    return ReadBytes(path + ".out");
}

// The same through the CR LF read and the unchanged write; also checks that the read itself
// gives the text with every line end as CR LF.
std::string CrLfCopy(const std::string& path, const std::string& bytes, std::size_t chunk) {
    WriteBytes(path, bytes);
    TextFile in;
    EXPECT_TRUE(in.OpenForRead(path));
    TextFile out;
    EXPECT_TRUE(out.OpenForWrite(path + ".out"));
    std::vector<char> buffer(chunk);
    // Each chunk goes to the output as it comes, so a CR LF lost or doubled between two calls
    // would show in the file.
    for (std::size_t got; (got = in.ReadTextCrLf(buffer.data(), chunk)) > 0;) {
        EXPECT_TRUE(out.WriteBytes(std::string_view(buffer.data(), got)));
    }
    EXPECT_TRUE(out.Close());
    return ReadBytes(path + ".out");
}

}  // namespace

// Reading with CR LF line ends and writing unchanged lands the bytes that a text-mode read and a
// text-mode write land, wherever the caller's chunks and the 64 KiB read-ahead cut the input.
TEST(TextFileRead, CrLfReadPassesThroughWhatTextModeWouldWrite) {
    // One more letter puts the following byte at offset 65535, the last of the first read-ahead;
    // two more put it at 65536, the first of the next. That decides on which side the CR or the
    // lone LF falls.
    const std::string wide(65534, 'a');
    const struct {
        const char* name;
        std::string bytes;
        std::string written;
    } cases[] = {
        {"CR LF lines", "O1\r\nG01\r\nM30\r\n", "O1\r\nG01\r\nM30\r\n"},
        {"lone LF", "a\nb\r\n\nc\n", "a\r\nb\r\n\r\nc\r\n"},
        {"LF first in the file", "\nx", "\r\nx"},
        {"lone CR and CR CR LF", "a\rb\r\r\nc\r", "a\rb\r\r\nc\r"},
        {"Ctrl-Z ends the text", "a\r\nb\x1A\r\nc", "a\r\nb"},
        {"Ctrl-Z after a CR", "a\r\x1A\n", "a\r"},
        {"NUL passes", std::string("a\0\r\n\0", 5), std::string("a\0\r\n\0", 5)},
        {"CR LF across the read-ahead", wide + "b\r\nc\n", wide + "b\r\nc\r\n"},
        {"lone LF behind the read-ahead", wide + "bc\nd", wide + "bc\r\nd"},
        {"CR at the read-ahead end", wide + "b\r\n", wide + "b\r\n"},
    };
    TestFolder folder;
    const std::string path = folder.Path("in.txt");
    for (const auto& c : cases) {
        // Two bytes have room for just one CR LF pair; 3 and 7 make pairs fall across the end of a
        // chunk; 262144 is more than one read-ahead holds.
        for (std::size_t chunk : {2u, 3u, 7u, 4096u, 262144u}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            EXPECT_EQ(TextModeCopy(path, c.bytes, chunk), c.written);
            // Opening for writing empties the .out file, so the result of the text-mode copy is
            // not what gets compared here.
            EXPECT_EQ(CrLfCopy(path, c.bytes, chunk), c.written);
        }
    }
}

// A large unchanged write beside buffered text keeps the order of the pieces.
TEST(TextFileWrite, UnchangedBytesKeepTheirPlaceAmongBufferedText) {
    TestFolder folder;
    const std::string path = folder.Path("out.txt");
    // More than three buffers, so these bytes can't wait in the buffer as a whole.
    const std::string big(3 * TextFile::kBufferSize + 5, 'x');
    {
        TextFile file;
        ASSERT_TRUE(file.OpenForWrite(path));
        EXPECT_TRUE(file.WriteText("%\n"));
        // The "%" line may still be buffered and has to reach the file before these bytes do, or
        // the order would be lost.
        EXPECT_TRUE(file.WriteBytes(big));
        // The LF stays alone here, while the same character passed to WriteText becomes CR LF.
        EXPECT_TRUE(file.WriteBytes("a\nb"));
        EXPECT_TRUE(file.WriteText("%\n"));
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(ReadBytes(path), "%\r\n" + big + "a\nb%\r\n");
}
