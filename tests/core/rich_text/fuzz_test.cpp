// Random and cut-off input from fixed seeds: the readers must not crash (the sanitizer build checks
// memory and undefined behaviour) and must not lose text.

#include "core/rich_text/delta_sanitizer.h"
#include "core/rich_text/document_delta_text.h"
#include "core/rich_text/document_table_data.h"
#include "core/rich_text/html_tokenizer.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_safety.h"
#include "core/rich_text/whatsapp_markup.h"

#include "rich_text_test_json.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Rounds per test. The noise and random JSON tests run three times as many, 900.
constexpr int kRounds = 300;

// One seeded stream of choices, so a failing round comes back on the next run. Each draw moves the
// stream on: adding, removing or reordering a draw changes all the input after it.
class RandomPicker
{
public:
    explicit RandomPicker(quint32 seed)
        : m_generator(seed)
    {
    }

    // From 0 to bound - 1.
    int below(int bound) { return int(m_generator.bounded(bound)); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 percent is always true.
    bool chance(int percent) { return below(100) < percent; }

    // Takes the array by reference so that its length comes from the type and cannot go out of
    // step with the list.
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(int(N))]; }

private:
    QRandomGenerator m_generator;
};

// HTML made of pieces of every kind the reader meets, with numbered words in the text and numbered
// "malicioso" words inside scripts. Remembers where each word ends so a cut-off copy knows which must survive.
class TagSoup
{
public:
    // Keeps a reference to the caller's picker, so each new soup goes on in the stream instead of
    // repeating the last one. The picker has to outlive the soup.
    explicit TagSoup(RandomPicker& random)
        : m_random(random)
    {
    }

    void build(int pieces)
    {
        for (int i = 0; i < pieces; ++i)
            addPiece();
    }

    const QString& html() const { return m_html; }
    // Words wholly inside the first `length` characters.
    QStringList wordsBefore(qsizetype length) const
    {
        QStringList words;
        for (const auto& [word, end] : m_words) {
            // The end offset lies just past the word. "w00001x" at the very start ends at 7, so a
            // cut at 7 keeps it and a cut at 6 does not.
            if (end <= length)
                words.append(word);
        }
        return words;
    }

private:
    void addPiece()
    {
        // Openings and closings are drawn independently of each other, so tags are left open,
        // closed twice or closed in the wrong order.
        static const char* const kOpenings[] = { "<p>", "<div>", "<b>", "<strong>", "<i>", "<em>", "<u>", "<s>",
            "<span style=\"color:#123456\">", "<span style=\"font-size:1.5em;font-family:Arial\">",
            "<a href=\"https://x.org\">", "<a href=\"javascript:steal()\">", "<ul>", "<ol>", "<li>",
            "<li data-checked=\"true\">", "<h1>", "<h2 style=\"text-align:center\">", "<blockquote>", "<pre>", "<code>",
            "<table>", "<tr>", "<td>", "<th>", "<section>", "<font color=red>", "<o:p>",
            "<table style=\"width:100%;border-collapse:collapse;table-layout:fixed\">", "<p onclick=\"x()\">",
            "<b style=\"color:#FF0000\">", "<tbody>" };
        static const char* const kClosings[] = { "</p>", "</div>", "</b>", "</strong>", "</i>", "</em>", "</u>", "</s>",
            "</span>", "</a>", "</ul>", "</ol>", "</li>", "</h1>", "</h2>", "</blockquote>", "</pre>", "</code>",
            "</table>", "</tr>", "</td>", "</th>", "</section>", "</font>", "</o:p>", "</tbody>" };
        // Entities, white space, stray markup characters, comments, and elements that load or run
        // something. Some of these also open an element without closing it.
        static const char* const kOthers[] = { " ", "\n", "  \t", "&nbsp;", "&amp;", "&lt; ", "&#233;", "<br>", "<br/>",
            "<img src=\"data:image/png;base64,iVBORw0KGgo=\">", "<img src=\"http://evil.example/t.gif\">",
            "<!-- comentário -->", "<![endif]>", "< ", "> ", "& ", "\" ", "' ", "</ ",
            "<iframe src=\"http://evil.example\"></iframe>", "<style>p{background:url(http://evil.example)}</style>",
            "<span style=\"background:url(http://evil.example/x)\">", "<svg onload=\"alert(1)\">" };
        // Out of ten: three words, two openings, two closings, two others and one script. The
        // script holds '</p>' in a string, which must not end it early, and its number comes from
        // the same counter as the words.
        const int kind = m_random.below(10);
        if (kind < 3)
            addWord();
        else if (kind < 5)
            m_html += QString::fromUtf8(m_random.pick(kOpenings));
        else if (kind < 7)
            m_html += QString::fromUtf8(m_random.pick(kClosings));
        else if (kind < 9)
            m_html += QString::fromUtf8(m_random.pick(kOthers));
        else
            m_html += QStringLiteral("<script>malicioso%1 = '</p>'</script>").arg(++m_counter);
    }

    void addWord()
    {
        // The number is padded to five digits, so the first word is "w00001x". The closing x means
        // a word cut short does not pass for a whole one.
        const QString word = QStringLiteral("w%1x").arg(++m_counter, 5, 10, QChar(u'0'));
        m_html += word;
        // The size is taken before the optional space, so the offset marks the end of the word
        // itself.
        m_words.append({ word, m_html.size() });
        // In about a third of the cases nothing follows, and the next tag or word touches this
        // one.
        m_html += m_random.chance(70) ? QStringLiteral(" ") : QString();
    }

    RandomPicker& m_random;
    QString m_html;
    // Offsets into m_html. They stay right because the text is only ever appended to.
    QList<std::pair<QString, qsizetype>> m_words;
    int m_counter = 0;
};

// Every tag and attribute of HTML the program writes is one it means to write, with safe values.
void expectOnlySafeMarkup(const QString& html)
{
    // The list of tag names allowed in written HTML. A new tag in the writer has to be added here
    // too.
    static const QStringList kTags { "p", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre", "ul", "ol", "li",
        "strong", "em", "u", "s", "code", "a", "span", "img", "br", "table", "tbody", "tr", "td" };
    for (const HtmlToken& token : HtmlTokenizer::tokenize(html)) {
        if (token.kind == HtmlToken::Kind::Text)
            continue;
        // Everything that is not text is checked by name, not just opening tags.
        EXPECT_TRUE(kTags.contains(token.name)) << token.name.toStdString();
        for (const auto& [name, value] : token.attributes) {
            SCOPED_TRACE(name.toStdString() + "=" + value.toStdString());
            if (name == u"href") {
                EXPECT_TRUE(isSafeLinkAddress(value));
            } else if (name == u"src")
                EXPECT_TRUE(isSafeImageSource(value));
            else if (name == u"style")
                EXPECT_FALSE(value.contains(u"url(", Qt::CaseInsensitive) || value.contains(u'\\'));
            else
                EXPECT_TRUE(name == u"target" || name == u"rel" || name == u"data-checked");
        }
    }
}

QString textOfDocument(const Delta& document) { return documentDeltaPlainText(document); }

// A random document of what the toolbars and commands write.
class ToolbarDocument
{
public:
    explicit ToolbarDocument(RandomPicker& random)
        : m_random(random)
    {
    }

    Delta build(int lines, bool withTables)
    {
        Delta document;
        for (int i = 0; i < lines; ++i) {
            // withTables is tested first, so no number is drawn when tables are off.
            if (withTables && m_random.chance(10)) {
                // A table is an embed whose value is the encoded text, not a nested object. The
                // bare break after it gives it a line of its own.
                document.insertEmbed(QJsonObject { { "ovl-table", randomTable().encode() } });
                document.insert(QStringLiteral("\n"));
                continue;
            }
            addLine(document);
        }
        // Each pass ends with a break, so a document of one or more lines ends with one too.
        return document;
    }

private:
    void addLine(Delta& document)
    {
        static const char* const kImage = "data:image/png;base64,iVBORw0KGgo=";
        // Zero to four runs; zero leaves an empty line that consists of its break alone.
        const int runs = m_random.below(5);
        for (int i = 0; i < runs; ++i) {
            if (m_random.chance(10)) {
                QJsonObject attributes;
                if (m_random.chance(30))
                    attributes.insert("link", "https://x.org");
                document.insertEmbed(QJsonObject { { "image", kImage } }, attributes);
            } else {
                document.insert(randomText(), randomInlineAttributes());
            }
        }
        // Line attributes go on the break, which is where the readers look for them.
        document.insert(QStringLiteral("\n"), randomLineAttributes());
    }

    QString randomText()
    {
        // Chosen to be hard to carry through HTML: characters that need escaping, runs of spaces,
        // tabs and a carriage return that HTML would normally collapse, a no-break space, a
        // literal "&amp;" that must not be decoded, and an emoji made of two UTF-16 units.
        static const char16_t* const kPieces[] = { u"a", u"Bê", u"ção", u" ", u"  ", u"\t", u"&", u"<", u">", u"\"",
            u"'", u"\u00A0", u";", u"x y", u"&amp;", u"#", u"\r", u"😀" };
        QString text;
        // At least one piece, so an inserted text is not empty.
        const int pieces = 1 + m_random.below(5);
        for (int i = 0; i < pieces; ++i)
            text += QString::fromUtf16(m_random.pick(kPieces));
        return text;
    }

    QJsonObject randomInlineAttributes()
    {
        static const char* const kColors[] = { "#1E88E5", "#ffff00", "#C62828", "#000000" };
        static const char* const kFonts[] = { "sans-serif", "serif", "monospace", "nunito", "Arial", "Times New Roman",
            "Courier New", "Calibri", "square-peg" };
        static const char* const kSizes[] = { "small", "large", "huge", "14" };
        static const char* const kLinks[] = { "https://x.org/a?b=1&c=2", "mailto:a@b.com", "https://y.org" };
        // Each attribute is drawn on its own, so a run can carry none of them, all of them or any
        // mix.
        QJsonObject attributes;
        for (const char* flag : { "bold", "italic", "underline", "strike" }) {
            if (m_random.chance(25))
                attributes.insert(flag, true);
        }
        if (m_random.chance(15))
            attributes.insert("color", m_random.pick(kColors));
        if (m_random.chance(15))
            attributes.insert("background", m_random.pick(kColors));
        if (m_random.chance(15))
            attributes.insert("font", m_random.pick(kFonts));
        if (m_random.chance(15))
            attributes.insert("size", m_random.pick(kSizes));
        if (m_random.chance(15))
            attributes.insert("link", m_random.pick(kLinks));
        return attributes;
    }

    QJsonObject randomLineAttributes()
    {
        static const char* const kLists[] = { "ordered", "bullet", "checked", "unchecked" };
        static const char* const kAligns[] = { "left", "center", "right", "justify" };
        QJsonObject attributes;
        // A list may carry an indent, and a line without a list gets one in 20% of the remaining
        // 65%, that is 13% of lines.
        if (m_random.chance(35)) {
            attributes.insert("list", m_random.pick(kLists));
            if (m_random.chance(40))
                attributes.insert("indent", 1 + m_random.below(3));
        } else if (m_random.chance(20)) {
            attributes.insert("indent", 1 + m_random.below(3));
        }
        // Drawn independently of the list and of each other, so one break can be, for example, a
        // list item, a header and a quote at once.
        if (m_random.chance(15))
            attributes.insert("header", 1 + m_random.below(3));
        if (m_random.chance(15))
            attributes.insert("blockquote", true);
        if (m_random.chance(10))
            attributes.insert("code-block", true);
        if (m_random.chance(20))
            attributes.insert("align", m_random.pick(kAligns));
        return attributes;
    }

    DocumentTableData randomTable()
    {
        const int rows = 1 + m_random.below(3);
        // Drawn once for the whole table, since parse refuses rows of unequal length.
        const int columns = 1 + m_random.below(3);
        QList<DocumentTableData::Row> table;
        for (int r = 0; r < rows; ++r) {
            DocumentTableData::Row row;
            for (int c = 0; c < columns; ++c) {
                DocumentTableData::Cell cell;
                // Built without tables because parse refuses a table inside a cell. The lines
                // already end with a break, so reading the table back has none to add and the
                // round trip can be exact.
                for (const QJsonValue& op : build(1 + m_random.below(2), false).toJson())
                    cell.append(op.toObject());
                row.append(cell);
            }
            table.append(row);
        }
        return DocumentTableData(table);
    }

    RandomPicker& m_random;
};

// Random JSON that looks partly like a document. The keys and texts are largely ones the readers
// act on, so the values get past the first checks; purely random names would be ignored at the top
// level.
QJsonValue randomJson(RandomPicker& random, int depth)
{
    static const char* const kKeys[] = { "insert", "attributes", "retain", "delete", "ops", "rows", "image",
        "ovl-table", "bold", "size", "font", "color", "background", "link", "list", "header", "indent", "x" };
    static const char* const kTexts[] = { "", "a\n", "\n", "<b>x</b>", "12px", "#33FF0000", "Courier, serif",
        "javascript:x", "data:image/png;base64,AA==", "http://x/y.png", "{\"rows\":[[[{\"insert\":\"a\"}]]]}", "{" };
    // At depth 0 only the four plain values can be drawn, which ends the recursion. Above that,
    // arrays and objects get one chance in six each.
    switch (depth <= 0 ? random.below(4) : random.below(6)) {
    case 0:
        return QJsonValue();
    case 1:
        return random.chance(50);
    case 2:
        // From -1000 to 999, so sizes, levels and lengths also turn up negative or far too large.
        return random.below(2000) - 1000;
    case 3:
        return QString::fromUtf8(random.pick(kTexts));
    case 4: {
        QJsonArray array;
        // The count is drawn once, when the loop starts: zero to four entries.
        for (int i = random.below(5); i > 0; --i)
            array.append(randomJson(random, depth - 1));
        return array;
    }
    default: {
        QJsonObject object;
        // Up to three keys; a key drawn twice keeps the later value.
        for (int i = random.below(4); i > 0; --i)
            object.insert(QString::fromUtf8(random.pick(kKeys)), randomJson(random, depth - 1));
        return object;
    }
    }
}

} // namespace

TEST(RichTextFuzzTest, HtmlReaderKeepsEveryWordOfCutOffTagSoup)
{
    RandomPicker random(20240611);
    for (int round = 0; round < kRounds; ++round) {
        TagSoup soup(random);
        soup.build(10 + random.below(80));
        // In 30% of rounds the soup stays whole. Otherwise the cut can fall anywhere from 0 to the
        // full length, inside a tag, an entity or a script as well.
        const qsizetype cut = random.chance(30) ? soup.html().size() : random.below(int(soup.html().size()) + 1);
        const QString html = soup.html().left(cut);
        SCOPED_TRACE(html.toStdString());

        const Delta document = RichTextContent::htmlToDelta().convert(html);
        const QString text = textOfDocument(document);
        for (const QString& word : soup.wordsBefore(cut))
            ASSERT_TRUE(text.contains(word)) << word.toStdString() << " missing from " << text.toStdString();
        // This must hold even when the cut has removed the closing script tag.
        EXPECT_FALSE(text.contains(u"malicioso"));
        // An empty result is allowed; any other must end in text with a line break, not in an
        // embed.
        if (!document.isEmpty()) {
            EXPECT_TRUE(document.ops().last().isTextInsert() && document.ops().last().text().endsWith(u'\n'));
        }

        // Stored HTML goes through the clean-up steps first; the words must survive them as well.
        const QString stored = documentDeltaPlainText(RichTextContent::documentFromHtmlOrText(html));
        // The same words are expected from this second path.
        for (const QString& word : soup.wordsBefore(cut))
            ASSERT_TRUE(stored.contains(word)) << word.toStdString();

        // Writes the document back as HTML, so whatever the soup brought in has to be gone or
        // harmless by then.
        expectOnlySafeMarkup(documentDeltaHtml(document));
    }
}

TEST(RichTextFuzzTest, HtmlReaderSurvivesCharacterNoise)
{
    RandomPicker random(7);
    // The emoji takes two UTF-16 units and the loop picks single units, so lone halves turn up as
    // well.
    const char16_t alphabet[] = u"<>/!?-=\"'&;# \n\tabcdeilmnoprstuvy:()[]*_~`\u00E7\u00A0\U0001F600";
    for (int round = 0; round < kRounds * 3; ++round) {
        QString noise;
        // std::size counts the terminating zero of the literal; the - 1 keeps it out of the noise.
        for (int i = random.below(200); i > 0; --i)
            noise += QChar(alphabet[random.below(int(std::size(alphabet)) - 1)]);
        const Delta document = RichTextContent::htmlToDelta().convert(noise);
        // These results are dropped: the calls only have to return without crashing on the noise.
        RichTextContent::documentFromHtmlOrText(noise);
        RichTextContent::plainTextFromStored(QJsonValue(), noise);
        RichTextContent::opsFromAiMarkdown(noise);
        // Noise has no expected document, so the check is stability: what the first reading made
        // of it must come back unchanged after being written as HTML and read again.
        EXPECT_EQ(RichTextContent::htmlToDelta().convert(documentDeltaHtml(document)), document) << noise.toStdString();
    }
}

TEST(RichTextFuzzTest, ToolbarDocumentsSurviveHtmlAndBack)
{
    RandomPicker random(99);
    for (int round = 0; round < kRounds; ++round) {
        // One to twelve lines, tables included.
        const Delta document = ToolbarDocument(random).build(1 + random.below(12), true);
        const QString html = documentDeltaHtml(document);
        const Delta back = RichTextContent::htmlToDelta().convert(html);
        // Stricter than the noise test: the document did not come from the HTML reader, so every
        // attribute and character drawn has to survive the trip on its own.
        ASSERT_EQ(back, document) << html.toStdString();
    }
}

TEST(RichTextFuzzTest, DeltaReadersTakeAnyJsonWithoutLosingText)
{
    RandomPicker random(4242);
    for (int round = 0; round < kRounds * 3; ++round) {
        const QJsonValue value = randomJson(random, 4);
        const QString json = compactJson(value);
        SCOPED_TRACE(json.toStdString());
        // "reserva" is the fallback text, which shows whether the delta was used or given up.
        const auto controller = RichTextContent::controllerFromContent({ .deltaJson = json, .plainText = "reserva" });
        const QString text = controller->plainText();
        ASSERT_TRUE(text.endsWith(u'\n'));

        // A document may be a bare list or an object with an "ops" list. Any other value gives an
        // empty list here.
        const QJsonArray ops = value.isObject() ? value.toObject().value(u"ops").toArray() : value.toArray();
        // Uses the same clean-up and reading steps to decide whether the value holds a document at
        // all.
        const bool hasInsert = !ops.isEmpty() && Delta::documentFromJson(sanitizeDeltaOps(ops)).has_value();
        if (!hasInsert) {
            // The fallback has to appear alone, with its line break added and nothing from the
            // rejected delta.
            EXPECT_EQ(text, QStringLiteral("reserva\n"));
        }
        for (const QJsonValue& op : ops) {
            const QJsonValue insert = op.toObject().value(u"insert");
            if (insert.isString()) {
                // Compared with the raw operations, so text lost in the clean-up shows up too. It
                // also applies after a fallback: a document with an insert of "a\n" must not be
                // given up. An empty insert passes trivially.
                EXPECT_TRUE(text.contains(insert.toString()));
            }
        }

        // From here to the parse calls only survival counts, and the results are dropped. The
        // table reader gets the value both as JSON and as text because it accepts either form.
        RichTextContent::plainTextFromStored(value, QStringLiteral("<p>x</p>"));
        RichTextContent::htmlFromDeltaJson(value);
        documentDeltaHtml(ops);
        documentDeltaPlainText(ops);
        quillDeltaToWhatsApp(ops);
        sanitizeDeltaOps(ops);
        DocumentTableData::parse(value);
        DocumentTableData::parse(json);
        // Runs last because it changes the controller, whose text was checked above.
        RichTextContent::appendTemplateOps(*controller, ops);
        EXPECT_TRUE(controller->plainText().endsWith(u'\n'));
    }
}

TEST(RichTextFuzzTest, CutOffDeltaJsonFallsBackToTheStoredText)
{
    RandomPicker random(31337);
    for (int round = 0; round < kRounds; ++round) {
        const Delta document = ToolbarDocument(random).build(1 + random.below(6), true);
        const QString json = compactJson(document.toJson());
        // From 0 to size - 1, so at least the closing bracket is missing and the JSON is never
        // complete.
        const qsizetype cut = random.below(int(json.size()));
        const auto controller
            = RichTextContent::controllerFromContent({ .deltaJson = json.left(cut), .plainText = "texto salvo" });
        // The stored text is taken whole: no part of the readable beginning may be mixed in.
        EXPECT_EQ(controller->plainText(), QStringLiteral("texto salvo\n")) << json.left(cut).toStdString();
        const auto whole = RichTextContent::controllerFromContent({ .deltaJson = json, .plainText = "texto salvo" });
        // The counterpart: the same JSON uncut must give exactly the document, which shows that
        // the fallback above came from the cut.
        EXPECT_EQ(whole->document(), document);
    }
}
