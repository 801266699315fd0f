/*
 * Pins how a raw HTTP reply is collected, freed of chunk markers, decoded and judged complete.
 * Bytes enter a ReplyBuffer through append or readFrom in pieces of varying size; cutOff compares
 * what has arrived with the end the headers announce, and takeText hands out the decoded text and
 * empties the buffer. joinChunks and decodeReply do the same work on a complete byte array, so the
 * buffer's text is compared with theirs. They are checked in turn against literal replies and Qt's
 * own windows-1252 decoder.
 */
#include "marketplace-access/ReplyBuffer.h"

#include <QBuffer>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace velmora::quellin;

TEST(ReplyBuffer, DecodesTheMarketplaceCodePage)
{
    ReplyBuffer buffer;
    // The literal is broken after \xdf because a hex escape swallows every hex digit that follows,
    // and the "e" would become part of it. The last three bytes also form one valid UTF-8
    // character; three characters must come out, which shows that UTF-8 is never tried.
    const QByteArray bytes("Preis: 5 \x80, Gr\xf6\xdf"
                           "e \xe4\x9f\x84");
    buffer.append(bytes.constData(), 8);
    buffer.append(bytes.constData() + 8, bytes.size() - 8);
    EXPECT_EQ(buffer.size(), bytes.size());
    EXPECT_EQ(buffer.takeText(), QString::fromUtf8("Preis: 5 €, Größe äŸ„"));
    EXPECT_EQ(buffer.size(), 0);
}

TEST(ReplyBuffer, ReadsWhatTheDeviceHolds)
{
    QByteArray source(40000, 'a');
    // The only byte outside ASCII is the very last one, so a read that stops early or drops the
    // tail shows in the final check.
    source[39999] = '\xe4';
    QBuffer device(&source);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    ReplyBuffer buffer;
    EXPECT_EQ(buffer.readFrom(device), 40000);
    // A drained device adds nothing and reports 0.
    EXPECT_EQ(buffer.readFrom(device), 0);
    const QString text = buffer.takeText();
    EXPECT_EQ(text.size(), 40000);
    EXPECT_EQ(text.back(), QChar(0xe4));
}

TEST(ReplyBuffer, ChunkedBodiesAreJoinedHeadersKept)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case
    {
        const char* name;
        QByteArray reply;
        QByteArray expected;
    };
    // Chunk sizes are hexadecimal: "0c" announces the 12 bytes of "ngen f\xfcr abc", and "10"
    // announces 16, of which only 3 arrive and are kept. Extensions and trailers vanish, but the
    // header block stays as it was, Transfer-Encoding line included. Where a size line is expected
    // and something else stands there, the rest is taken over unchanged.
    const Case cases[] = {
        {"marker split over chunks", head + "7\r\nBewertu\r\n0c\r\nngen f\xfcr abc\r\n0\r\n\r\n",
         head + "Bewertungen f\xfcr abc"},
        {"extension, capitals, trailer",
         head + "3;name=x\r\nabc\r\nA\r\n0123456789\r\n0\r\nX-Trailer: 1\r\n\r\n",
         head + "abc0123456789"},
        {"last coding of several",
         "HTTP/1.1 200 OK\r\ntransfer-encoding :  gzip, CHUNKED \r\n\r\n2\r\nab\r\n0\r\n\r\n",
         "HTTP/1.1 200 OK\r\ntransfer-encoding :  gzip, CHUNKED \r\n\r\nab"},
        {"cut off inside a chunk", head + "10\r\nabc", head + "abc"},
        {"no closing chunk", head + "2\r\nab\r\n1\r\nc\r\n", head + "abc"},
        {"stops being chunked", head + "2\r\nab\r\n<html>rest", head + "ab<html>rest"},
        {"not declared", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n3\r\nabc\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n3\r\nabc\r\n"},
        {"only the body names it", "HTTP/1.1 200 OK\r\n\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n",
         "HTTP/1.1 200 OK\r\n\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n"},
        {"no header end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"},
        {"empty", QByteArray(), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joinChunks(c.reply), c.expected);
        ReplyBuffer buffer;
        buffer.append(c.reply.constData(), c.reply.size());
        // takeText must join the chunks before decoding, so it is held against the decoded
        // expected bytes and not against the raw reply.
        EXPECT_EQ(buffer.takeText(), decodeReply(c.expected));
    }
}

// Whether a reply stopped short of the end its headers announce, whatever the
// pieces it came in.
TEST(ReplyBuffer, TellsAReplyThatStoppedShortOfItsAnnouncedEnd)
{
    const QByteArray length =
        "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 10\r\n\r\n";
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    struct Case
    {
        const char* name;
        QByteArray reply;
        bool cutOff;
    };
    // Only a complete header block of an HTTP reply can announce an end. With a length of 10, 9
    // body bytes are short, while 10 or more are not; a length that is no number counts as none. A
    // chunked reply is complete once the line of the zero chunk has its line end: "0\r\n" is
    // enough, a bare "0" is not. Chunking outranks a length, so the reply with length 1 is cut off
    // although its body is longer than that.
    const Case cases[] = {
        {"length reached", length + "0123456789", false},
        {"one byte short", length + "012345678", true},
        {"headers alone", length, true},
        {"longer than announced", length + "0123456789 and more", false},
        {"name in other case, blanks", "HTTP/1.1 200 OK\r\ncontent-length :  3 \r\n\r\nab", true},
        {"length zero", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false},
        {"length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: zehn\r\n\r\nab", false},
        {"neither: ends with the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nab", false},
        {"header block not complete", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", false},
        {"no HTTP reply", "<html>\r\nContent-Length: 10\r\n\r\nab", false},
        {"empty", QByteArray(), false},
        {"chunked, last chunk", chunked + "2\r\nab\r\n0\r\n\r\n", false},
        {"chunked, last chunk and trailer", chunked + "2\r\nab\r\n0\r\nX-T: 1\r\n\r\n", false},
        {"chunked, last chunk without its blank line", chunked + "2\r\nab\r\n0\r\n", false},
        {"chunked, no last chunk", chunked + "2\r\nab\r\n1\r\nc\r\n", true},
        {"chunked, inside a chunk", chunked + "10\r\nabc", true},
        {"chunked, inside a size line", chunked + "2\r\nab\r\n1", true},
        {"chunked, inside the last chunk's line", chunked + "2\r\nab\r\n0", true},
        {"chunked, between a chunk and its line end", chunked + "2\r\nab\r", true},
        {"chunked, no body", chunked, true},
        {"chunked wins over a length",
         "HTTP/1.1 200 OK\r\nContent-Length: 1\r\n"
         "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n",
         true},
        {"stops being chunked: kept as it came", chunked + "2\r\nab\r\n<html>rest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplyBuffer whole;
        whole.append(c.reply.constData(), c.reply.size());
        EXPECT_EQ(whole.cutOff(), c.cutOff);
        // Byte by byte, so that the blank line behind the headers straddles pieces.
        ReplyBuffer bytes;
        for (char b : c.reply)
            bytes.append(&b, 1);
        EXPECT_EQ(bytes.cutOff(), c.cutOff);
        // From a device, in pieces of three.
        QByteArray source = c.reply;
        QBuffer device(&source);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        ReplyBuffer read;
        QByteArray piece;
        while (!device.atEnd()) {
            piece = device.read(3);
            // QBuffer works directly on the array it is given, so piece must stay unchanged while
            // part is open; part is gone before the next round assigns piece again.
            QBuffer part(&piece);
            ASSERT_TRUE(part.open(QIODevice::ReadOnly));
            read.readFrom(part);
        }
        // Asked before takeText, which empties the buffer and forgets the headers.
        EXPECT_EQ(read.cutOff(), c.cutOff);
        EXPECT_EQ(read.takeText(), decodeReply(joinChunks(c.reply)));
    }
}

// A buffer used again starts without the headers of the reply before.
TEST(ReplyBuffer, ForgetsTheHeadersOfTheReplyBefore)
{
    const QByteArray cut = "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab";
    const QByteArray plain = "HTTP/1.1 200 OK\r\n\r\nab";
    ReplyBuffer buffer;
    buffer.append(cut.constData(), cut.size());
    // Makes sure the announced length was taken in; otherwise the EXPECT_FALSE below would prove
    // nothing. Both ways of emptying the buffer are tried in turn, first clear and then takeText.
    ASSERT_TRUE(buffer.cutOff());
    buffer.clear();
    buffer.append(plain.constData(), plain.size());
    EXPECT_FALSE(buffer.cutOff());
    buffer.takeText();
    buffer.append(cut.constData(), cut.size());
    ASSERT_TRUE(buffer.cutOff());
    buffer.takeText();
    buffer.append(plain.constData(), plain.size());
    EXPECT_FALSE(buffer.cutOff());
}

TEST(ReplyBuffer, DecodingAgreesWithTheCodePageEverywhere)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QStringDecoder reference("windows-1252");
    // Qt may come without a decoder for a code page asked for by name, and without one there is
    // nothing to compare with.
    ASSERT_TRUE(reference.isValid());
    const QString expected = reference.decode(all);
    const QString decoded = decodeReply(all);
    // One character per byte is needed for the loop to compare by index. Byte 0x80 gives the euro
    // sign, for example, while the unassigned 0x81 gives U+0081.
    ASSERT_EQ(decoded.size(), 256);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        // Where the code page assigns nothing, the byte keeps its own code.
        if (expected[i] == QChar(QChar::ReplacementCharacter))
            EXPECT_EQ(decoded[i].unicode(), i);
        else
            EXPECT_EQ(decoded[i], expected[i]);
    }
}
