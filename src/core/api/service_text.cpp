/*
 * Decides whether a message sent by the service can be shown to the user unchanged. The text is
 * trimmed, then must pass a chain of rejecting tests: emptiness and length, fixed technical
 * fragments, patterns of program names, then English as a whole and English in part. The language
 * tests look words up in two fixed sets, so a text with no word from either set passes them. The
 * lists and compiled patterns are function-local statics, built on first use and only read
 * afterwards.
 */
#include "core/api/service_text.h"

#include <QRegularExpression>
#include <QSet>

namespace oravela {

namespace {

// Longer than any sentence a screen shows; dumps and traces are longer still.
constexpr qsizetype serviceTextLongest = 400;

// Expects text already in lower case, because the markers are lower case and contains() is
// case-sensitive by default. A marker counts anywhere, even inside a longer word, so a new entry
// must be a fragment that ordinary Portuguese sentences do not contain.
bool hasTechnicalMarker(const QString& lower)
{
    static const QStringList markers { QStringLiteral("sqlstate"), QStringLiteral("exception"),
        QStringLiteral("stack trace"), QStringLiteral("stacktrace"), QStringLiteral("traceback"),
        QStringLiteral("vendor/"), QStringLiteral(".php"), QStringLiteral("(sql:"), QStringLiteral("select * from"),
        QStringLiteral("insert into"), QStringLiteral("update \""), QStringLiteral("delete from"),
        QStringLiteral("integrity constraint"), QStringLiteral("unique constraint"), QStringLiteral("foreign key"),
        QStringLiteral("duplicate key"), QStringLiteral("violates"), QStringLiteral("not-null"),
        QStringLiteral("null value in column"), QStringLiteral("column \""), QStringLiteral("relation \""),
        QStringLiteral("does not exist"), QStringLiteral("app\\models"), QStringLiteral("app\\http"),
        QStringLiteral("#0 "), QStringLiteral("errno"), QStringLiteral("undefined"), QStringLiteral("call to "),
        QStringLiteral("syntax error"), QStringLiteral("<html"), QStringLiteral("<!doctype"), QStringLiteral("<body"),
        QStringLiteral("null given"), QStringLiteral("segmentation fault"), QStringLiteral("econnrefused"),
        QStringLiteral("deadlock"), QStringLiteral("fatal error"), QStringLiteral("uncaught") };
    for (const QString& marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}

// Names only programs write: snake_case identifiers (a constraint, a column, "patients_pkey"), paths of
// folders and files with their line numbers, stack frames, namespaced class names, "SomethingError", JSON.
// E-mail addresses and links are left out first: they may hold such names and still belong in a sentence.
bool hasProgramNames(const QString& text)
{
    static const QRegularExpression mailOrLink(QStringLiteral("[\\w.+-]+@[\\w-]+(?:\\.[\\w-]+)+|\\w+://[^\\s\"'<>]+"));
    // The patterns need the text in its own case: "ConnectionError" matches, "connectionerror"
    // does not. The path pattern wants two segments after the start, a space, a quote or "(", so
    // "/var/www" is caught and "e/ou" is not.
    static const QList<QRegularExpression> patterns {
        QRegularExpression(QStringLiteral("\\b[a-z][a-z0-9]*_[a-z0-9_]+\\b")),
        QRegularExpression(QStringLiteral("(?:^|[\\s(\"'])(?:/[A-Za-z_.][\\w.-]*){2,}")),
        QRegularExpression(QStringLiteral("\\b[A-Za-z]:\\\\")),
        QRegularExpression(QStringLiteral("\\w\\.(?:php|py|js|ts|rb|go|java|cs|cpp|c|h|sql)\\b(?::\\d+)?")),
        QRegularExpression(QStringLiteral("\\bline \\d+|\\bon line\\b")),
        QRegularExpression(QStringLiteral("(?:^|\\n)\\s*#\\d+\\s")),
        QRegularExpression(QStringLiteral("\\bat [A-Za-z_$][\\w$]*(?:\\.[\\w$<>]+)+\\(")),
        QRegularExpression(QStringLiteral("\\bFile \"[^\"]+\", line")),
        QRegularExpression(QStringLiteral("\\b[A-Za-z]\\w*\\\\[A-Za-z]\\w*")),
        QRegularExpression(QStringLiteral("\\b\\w+(?:::|->)\\w+\\(")),
        QRegularExpression(QStringLiteral("\\b[A-Z][a-z]+(?:[A-Z][a-z]+)*Error\\b")),
        QRegularExpression(QStringLiteral("\\bERROR:\\s")),
        // A record or list dumped as JSON.
        QRegularExpression(QStringLiteral("[{\\[]\\s*\"")),
    };
    QString plain = text;
    plain.remove(mailOrLink);
    for (const QRegularExpression& pattern : patterns) {
        if (pattern.match(plain).hasMatch())
            return true;
    }
    return false;
}

bool looksTechnical(const QString& text) { return hasTechnicalMarker(text.toLower()) || hasProgramNames(text); }

// isLetter leaves out signs above 127 that English text uses too, such as a long dash or curly
// quotes; only a real letter speaks against English.
bool hasNonAsciiLetter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127 && c.isLetter())
            return true;
    }
    return false;
}

// Looked up with whole lower-cased words. A word that Portuguese shares, such as "no", must stay
// out: with it in the set, "Erro no envio" would count as English, since none of its words is in
// the Portuguese set.
const QSet<QString>& englishWords()
{
    static const QSet<QString> words { QStringLiteral("the"), QStringLiteral("this"), QStringLiteral("that"),
        QStringLiteral("is"), QStringLiteral("was"), QStringLiteral("were"), QStringLiteral("are"),
        QStringLiteral("be"), QStringLiteral("been"), QStringLiteral("not"), QStringLiteral("could"),
        QStringLiteral("cannot"), QStringLiteral("found"), QStringLiteral("invalid"), QStringLiteral("unauthenticated"),
        QStringLiteral("unauthorized"), QStringLiteral("forbidden"), QStringLiteral("attempts"), QStringLiteral("too"),
        QStringLiteral("many"), QStringLiteral("given"), QStringLiteral("field"), QStringLiteral("required"),
        QStringLiteral("must"), QStringLiteral("server"), QStringLiteral("error"), QStringLiteral("query"),
        QStringLiteral("results"), QStringLiteral("model"), QStringLiteral("method"), QStringLiteral("allowed"),
        QStringLiteral("route"), QStringLiteral("request"), QStringLiteral("failed"), QStringLiteral("mismatch"),
        QStringLiteral("expired"), QStringLiteral("page"), QStringLiteral("internal"), QStringLiteral("bad"),
        QStringLiteral("gateway"), QStringLiteral("unavailable"), QStringLiteral("timeout"), QStringLiteral("of"),
        QStringLiteral("to"), QStringLiteral("for"), QStringLiteral("with"), QStringLiteral("and"),
        QStringLiteral("action"), QStringLiteral("unprocessable"), QStringLiteral("content"),
        QStringLiteral("duplicate"), QStringLiteral("key"), QStringLiteral("value"), QStringLiteral("unique"),
        QStringLiteral("column"), QStringLiteral("relation"), QStringLiteral("exist"), QStringLiteral("exists"),
        QStringLiteral("does"), QStringLiteral("null"), QStringLiteral("table"), QStringLiteral("database"),
        QStringLiteral("connection"), QStringLiteral("refused"), QStringLiteral("syntax"), QStringLiteral("near"),
        QStringLiteral("unknown"), QStringLiteral("missing"), QStringLiteral("denied"), QStringLiteral("access"),
        QStringLiteral("expected"), QStringLiteral("argument"), QStringLiteral("property"), QStringLiteral("object"),
        QStringLiteral("type"), QStringLiteral("in"), QStringLiteral("on"), QStringLiteral("at"), QStringLiteral("an"),
        QStringLiteral("has"), QStringLiteral("have"), QStringLiteral("already"), QStringLiteral("taken"),
        QStringLiteral("record"), QStringLiteral("failure"), QStringLiteral("while") };
    return words;
}

// Small Portuguese words, written with or without their accents.
const QSet<QString>& portugueseWords()
{
    // Plain spellings are enough for looksEnglish, which has already returned for text with
    // accented letters and so never looks up "não".
    static const QSet<QString> words { QStringLiteral("nao"), QStringLiteral("de"), QStringLiteral("da"),
        QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("para"), QStringLiteral("com"),
        QStringLiteral("um"), QStringLiteral("uma"), QStringLiteral("foi"), QStringLiteral("esta"),
        QStringLiteral("ja"), QStringLiteral("em"), QStringLiteral("ao"), QStringLiteral("os"), QStringLiteral("que"),
        QStringLiteral("por"), QStringLiteral("seu"), QStringLiteral("sua"), QStringLiteral("e"), QStringLiteral("o") };
    return words;
}

// English written without accents, told from Portuguese written without accents by their small words.
bool looksEnglish(const QString& text)
{
    if (hasNonAsciiLetter(text))
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    bool englishWord = false;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        const QString lower = match.captured(0).toLower();
        // One Portuguese word outweighs every English one, wherever it stands, so the loop cannot
        // stop at the first English word. "Request nao encontrado" is marked by "request" and then
        // cleared by "nao".
        if (portugueseWords().contains(lower))
            return false;
        englishWord = englishWord || englishWords().contains(lower);
    }
    // Text without a listed word is not called English: "Senha incorreta" gives false, "Too Many
    // Attempts." gives true.
    return englishWord;
}

// English behind a Portuguese start ("Erro ao gravar: duplicate key value…"): a part after a colon, a
// semicolon or a line break that is English, or three English words in a row anywhere.
bool hasEnglishPart(const QString& text)
{
    // Each part is judged alone, so Portuguese words in one cannot hide the English in the next.
    // "Erro ao salvar: invalid request" is not English as a whole because of "ao", but its second
    // part is.
    static const QRegularExpression parts(QStringLiteral("[:;\\n|]"));
    for (const QString& part : text.split(parts, Qt::SkipEmptyParts)) {
        if (looksEnglish(part))
            return true;
    }
    // Accented letters belong to the word here, so "não" is not read as "n" and "o".
    static const QRegularExpression word(QStringLiteral("[A-Za-z\\x{00C0}-\\x{00FF}]+"));
    int run = 0;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        const QString lower = match.captured(0).toLower();
        // Any word outside the English set restarts the count. In "Falha ao salvar, request not
        // allowed" the run goes 0, 0, 0, 1, 2, 3 and the text is rejected.
        run = englishWords().contains(lower) && !portugueseWords().contains(lower) ? run + 1 : 0;
        if (run >= 3)
            return true;
    }
    return false;
}

} // namespace

bool isPresentableServiceText(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The size tests come first and short-circuit, so the patterns run on at most 400 UTF-16
    // units; exactly 400 still passes. Whitespace alone trims to nothing and is refused.
    return !trimmed.isEmpty() && trimmed.size() <= serviceTextLongest && !looksTechnical(trimmed)
        && !looksEnglish(trimmed) && !hasEnglishPart(trimmed);
}

} // namespace oravela
