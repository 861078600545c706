// The help page format on its own: what it writes out for pages it accepts, and why it refuses
// the others, at once and with the line of the fault.
#include "platform/help/help_format.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::CheckHelpPage;
using platform::HelpFault;

// Gives times copies of piece in a row, and an empty string for zero. Repeat("<ul><li>", 4) opens
// four lists inside one another and closes none, which is how the deep pages below are built.
std::string Repeat(const std::string& piece, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) {
        repeated += piece;
    }
    return repeated;
}

// The frame a page without a title or body attributes is written in, so an expected value need
// spell out no more than the body's content.
std::string InBody(const std::string& content) {
    return "<html><body>" + content + "</body></html>";
}

// One accepted page: the bytes handed in and the exact html expected back. The name ends up in the
// test's name, so it has to be unique and made of letters and digits.
struct Written {
    const char* name;
    std::string page;
    std::string html;
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// Written. A failing case then prints its name and not the raw bytes of the struct.
void PrintTo(const Written& written, std::ostream* os) {
    *os << written.name;
}

class HelpFormatWrites : public testing::TestWithParam<Written> {};

TEST_P(HelpFormatWrites, PageAfreshAndTheSameWhenReadAgain) {
    const platform::HelpPage page = CheckHelpPage(GetParam().page);
    // Ends the test here when the page is refused, with the reason in the message; the comparisons
    // below would have no html to work on.
    ASSERT_TRUE(page.check.ok()) << platform::HelpFaultText(page.check);
    EXPECT_EQ(page.html, GetParam().html);

    // What was written must itself be a page of the format and come out unchanged. Text that was
    // escaped twice would show up here: "&lt;" would turn into "&amp;lt;" on the second pass.
    const platform::HelpPage again = CheckHelpPage(page.html);
    ASSERT_TRUE(again.check.ok()) << platform::HelpFaultText(again.check);
    EXPECT_EQ(again.html, page.html);
}

// Some cases hold more than one rule. In OnlyKnownAttributesInAnySpelling the first width, 26,
// wins over the later 99, and onclick and nowrap vanish. In CharactersAndReferences, &#x3042; and
// &#12354; are one number in two bases and give the same character, the unknown &bogus; stays as
// plain text, and &#0; and the three bytes that are no UTF-8 give one U+FFFD apiece.
INSTANTIATE_TEST_SUITE_P(
    Pages, HelpFormatWrites,
    testing::Values(
        Written{"BareParagraph", "<p>a</p>", InBody("<p>a</p>")},
        Written{"FrameKeepsTitleAndBodyColours",
                "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html>\n<head>\n"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
                "<title>遊び方 &amp; 得点</title>\n</head>\n"
                "<body bgcolor=\"#FFFFFF\" text=\"#000000\"><!-- <table> -->\n<p>本文</p>\n"
                "</body>\n</html>\n",
                "<html><head><title>遊び方 &amp; 得点</title></head>"
                "<body bgcolor=\"#FFFFFF\" text=\"#000000\">\n<p>本文</p>\n\n\n</body></html>"},
        Written{"TitleWithoutHead", "<title>T</title><p>x",
                "<html><head><title>T</title></head><body><p>x</p></body></html>"},
        Written{"EndTagsAPageMayLeaveOut", "<ul><li>a<li>b</ul><p>x<p>y<dl><dt>t<dd>d</dl>",
                InBody("<ul><li>a</li><li>b</li></ul><p>x</p><p>y</p>"
                       "<dl><dt>t</dt><dd>d</dd></dl>")},
        Written{"RowsAndCellsCloseThemselves", "<table><tr><td>1<td><p>2<tr><th>3</table>",
                InBody("<table><tr><td>1</td><td><p>2</p></td></tr><tr><th>3</th></tr>"
                       "</table>")},
        Written{"TableInsideATableCell",
                "<table cellpadding=4><tr><td><table border=1><tr><td>7</td></tr></table></td>"
                "</tr></table>",
                InBody("<table cellpadding=\"4\"><tr><td><table border=\"1\"><tr><td>7</td>"
                       "</tr></table></td></tr></table>")},
        Written{"OnlyKnownAttributesInAnySpelling",
                "<table><tr><TD WIDTH=26 Align='CENTER' onclick=\"run()\" nowrap width=99>x"
                "</TD></tr></table>",
                InBody("<table><tr><td width=\"26\" align=\"center\">x</td></tr></table>")},
        Written{"TableStyleKeepsItsBorderOnly",
                "<table style=\"border-collapse: collapse; border-color: #000080; "
                "background-image: url(/etc/passwd)\"><tr><td>x</td></tr></table>",
                InBody("<table style=\"border-collapse: collapse; border-color: #000080\">"
                       "<tr><td>x</td></tr></table>")},
        Written{"CharactersAndReferences",
                "<p>a < b &amp; &lt;i&gt; &nbsp;&#x3042;&#12354;&bogus; &#0; \xFF\xC0\x80</p>",
                InBody("<p>a &lt; b &amp; &lt;i&gt; &nbsp;ああ&amp;bogus; \xEF\xBF\xBD "
                       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD</p>")},
        Written{"LinksPicturesAndFonts",
                "<p><a name=top></a><a href=\"#a&amp;b\">x</a><img src=\"pic.png\" width=32>"
                "<font size=+2 color=white face=\"IPAPGothic\">y</font><br/></p>",
                InBody("<p><a name=\"top\"></a><a href=\"#a&amp;b\">x</a>"
                       "<img src=\"varn-help:picture/0\" width=\"32\"><font size=\"+2\" "
                       "color=\"white\" "
                       "face=\"IPAPGothic\">y</font><br></p>")},
        Written{"StrayEndTagsAreDropped", "</p><p>a</b></p></td>", InBody("<p>a</p>")},
        Written{"EmptyPage", "", "<html><body></body></html>"}),
    [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    std::string page;
    HelpFault fault;
    int line;
    std::string words;  // a part of the notice the player reads
};

void PrintTo(const Refused& refused, std::ostream* os) {
    *os << refused.name;
}

class HelpFormatRefuses : public testing::TestWithParam<Refused> {};

TEST_P(HelpFormatRefuses, PageWithTheLineOfItsFault) {
    const platform::HelpPage page = CheckHelpPage(GetParam().page);
    EXPECT_EQ(page.check.fault, GetParam().fault);
    // The line is where the fault starts, so a case with line breaks in it also checks the
    // counting.
    EXPECT_EQ(page.check.line, GetParam().line);
    // A refused page must give back no html at all, not even the part in front of the fault.
    EXPECT_TRUE(page.html.empty());
    const std::string text = platform::HelpFaultText(page.check);
    EXPECT_NE(text.find(GetParam().words), std::string::npos) << text;
}

// Leaves the table, the row and the cell open, so that in a row of copies each further table
// stands in the cell of the one before.
const std::string kNestedCell = "<table><tr><td>";

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpFormatRefuses,
    testing::Values(
        Refused{"TwentyNestedTables", Repeat(kNestedCell, 20), HelpFault::TablesTooDeep, 1,
                "表の入れ子は2段まで"},
        Refused{"ThreeThousandNestedTables", Repeat(kNestedCell + "\n", 3000),
                HelpFault::TablesTooDeep, 3, "表の中の表"},
        Refused{"HundredThousandDivisions", Repeat("<div>", 100000), HelpFault::TooLarge, 0,
                "ページが大きすぎます"},
        Refused{"FiftyThousandQuotes", Repeat("<blockquote>", 50000), HelpFault::TooLarge, 0,
                "ページが大きすぎます"},
        Refused{"DivisionsWithinTheSize", Repeat("<div>", 50000), HelpFault::UnknownElement, 1,
                "<div>"},
        Refused{"QuotesWithinTheSize", "<p>\n" + Repeat("<blockquote>", 20000),
                HelpFault::UnknownElement, 2, "<blockquote>"},
        Refused{"ScriptsAreNoPartOfHelp", "<p>a</p>\n<SCRIPT>x</SCRIPT>", HelpFault::UnknownElement,
                2, "<script>"},
        Refused{"UnknownEndTag", "<p>a</span>", HelpFault::UnknownElement, 1, "<span>"},
        Refused{"TooManyElements", "<p>" + Repeat("<br>", platform::kMaxHelpElements),
                HelpFault::TooManyElements, 1, "4000個まで"},
        Refused{"TooManyBytes", std::string(platform::kMaxHelpPageBytes + 1, 'a'),
                HelpFault::TooLarge, 0, "256 KBまで"},
        Refused{"InlineNestedTooDeep", Repeat("<b>", platform::kMaxHelpNesting + 1),
                HelpFault::NestedTooDeep, 1, "24段まで"},
        Refused{"ListsNestedTooDeep", Repeat("<ul><li>", 4), HelpFault::ListsTooDeep, 1, "3段まで"},
        Refused{"TooManyImages", Repeat("<img src=a.png>", platform::kMaxHelpImages + 1),
                HelpFault::TooManyImages, 1, "32個まで"},
        Refused{"CellOutsideATable", "<p>a</p>\n\n<td>x</td>", HelpFault::Misplaced, 3, "<td>"},
        Refused{"ItemOutsideAList", "<li>x", HelpFault::Misplaced, 1, "<li>"},
        Refused{"BlockInsideInline", "<b><p>x</p></b>", HelpFault::Misplaced, 1, "<p>"},
        Refused{"LinkInsideALink", "<a href=#x>a<a href=#y>b</a></a>", HelpFault::Misplaced, 1,
                "<a>"},
        Refused{"TitleInTheBody", "<p>a</p><title>x</title>", HelpFault::Misplaced, 1, "<title>"},
        Refused{"EndTagAcrossAnOpenInline", "<p><b>x</p>", HelpFault::Misnested, 1,
                "</p> の前に、閉じていないタグ <b>"},
        Refused{"TextBetweenRows", "<table>\n<tr><td>a</td></tr>\nstray</table>",
                HelpFault::StrayText, 2, "<table>"},
        Refused{"HugeColumnSpan", "<table><tr><td colspan=\"100000\">x</table>",
                HelpFault::BadValue, 1, "colspan=\"100000\""},
        Refused{"ColourThatIsNone", "<body bgcolor=\"expression(alert())\">", HelpFault::BadValue,
                1, "<body> の bgcolor"},
        Refused{"WidthPastTheBound", "<table width=\"90000\">", HelpFault::BadValue, 1,
                "width=\"90000\""},
        Refused{"StyleWithABrokenColour", "<table style=\"border-color: url(x)\">",
                HelpFault::BadValue, 1, "style="},
        Refused{"AttributeThatNeverEnds", "<p>a</p>\n<p align=\"right>x</p>",
                HelpFault::UnclosedTag, 2, "終わりのないタグ"},
        Refused{"TitleThatNeverEnds", "<title>x", HelpFault::UnclosedTag, 1, "終わりのないタグ"}),
    [](const testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

// Six pictures but three sources: a.png comes twice as written and once as &#x61;.png, which is
// the same name once the reference is read. The last picture has no source and takes no number.
TEST(HelpFormat, PicturesAreListedAndNamedByTheirPlaceInTheList) {
    const platform::HelpPage page = CheckHelpPage(
        "<p><img src=\"a.png\"><img src=\"/etc/passwd\" alt=x><img src=\"a.png\">"
        "<img src=\"file:///dev/zero\"><img src=\"&#x61;.png\"><img></p>");
    ASSERT_TRUE(page.check.ok()) << platform::HelpFaultText(page.check);
    EXPECT_EQ(page.pictures,
              (std::vector<std::string>{"a.png", "/etc/passwd", "file:///dev/zero"}));
    // The numbers follow the list above: 0, 1, 0, 2, 0, and nothing for the picture without a
    // source.
    EXPECT_EQ(page.html, InBody("<p><img src=\"varn-help:picture/0\">"
                                "<img src=\"varn-help:picture/1\" alt=\"x\">"
                                "<img src=\"varn-help:picture/0\">"
                                "<img src=\"varn-help:picture/2\">"
                                "<img src=\"varn-help:picture/0\"><img></p>"));
    // No part of a source may be left in the html, not even in another attribute.
    EXPECT_EQ(page.html.find("passwd"), std::string::npos);
    EXPECT_EQ(platform::HelpPictureName(2), "varn-help:picture/2");
}

// The other side of the refused cases: pages that stand exactly on a bound must pass, so a bound
// moved by one fails either here or there.
TEST(HelpFormat, BoundsLetThroughWhatTheyPromise) {
    const std::string twoTables = Repeat(kNestedCell, platform::kMaxHelpTableNesting);
    const std::string lists = Repeat("<ul><li>", platform::kMaxHelpListNesting);
    // The <p> counts as an element too, so 3999 <br> bring the page to exactly 4000.
    const std::string elements = "<p>" + Repeat("<br>", platform::kMaxHelpElements - 1);
    // The bound counts the tags and not the sources: these 32 share one source, and one more of
    // the same is refused above.
    const std::string images = Repeat("<img src=a.png>", platform::kMaxHelpImages);
    const std::string bytes(platform::kMaxHelpPageBytes, 'a');
    for (const std::string& page : {twoTables, lists, elements, images, bytes}) {
        // A failure prints the first 40 bytes, enough to tell the pages apart without printing 256
        // KB of them.
        EXPECT_TRUE(CheckHelpPage(page).check.ok()) << page.substr(0, 40);
    }
}

}  // namespace
