#include "core/api/service_text.h"

#include <QRegularExpression>
#include <QSet>

namespace oravela {

namespace {

// Longer than any sentence a screen shows; dumps and traces are longer still.
constexpr qsizetype serviceTextLongest = 400;

bool looksTechnical(const QString& text)
{
    static const QStringList markers { QStringLiteral("sqlstate"), QStringLiteral("exception"),
        QStringLiteral("stack trace"), QStringLiteral("traceback"), QStringLiteral("vendor/"), QStringLiteral(".php"),
        QStringLiteral("(sql:"), QStringLiteral("select * from"), QStringLiteral("insert into"),
        QStringLiteral("integrity constraint"), QStringLiteral("app\\models"), QStringLiteral("app\\http"),
        QStringLiteral("#0 "), QStringLiteral("errno"), QStringLiteral("undefined"), QStringLiteral("call to "),
        QStringLiteral("syntax error"), QStringLiteral("<html"), QStringLiteral("<!doctype"), QStringLiteral("<body"),
        QStringLiteral("null given") };
    const QString lower = text.toLower();
    for (const QString& marker : markers) {
        if (lower.contains(marker))
            return true;
    }
    return false;
}

bool hasNonAsciiLetter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 127 && c.isLetter())
            return true;
    }
    return false;
}

// English written without accents, told from Portuguese written without accents by their small words.
bool looksEnglish(const QString& text)
{
    static const QSet<QString> english { QStringLiteral("the"), QStringLiteral("this"), QStringLiteral("that"),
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
        QStringLiteral("action"), QStringLiteral("unprocessable"), QStringLiteral("content") };
    static const QSet<QString> portuguese { QStringLiteral("nao"), QStringLiteral("de"), QStringLiteral("da"),
        QStringLiteral("das"), QStringLiteral("dos"), QStringLiteral("para"), QStringLiteral("com"),
        QStringLiteral("um"), QStringLiteral("uma"), QStringLiteral("foi"), QStringLiteral("esta"),
        QStringLiteral("ja"), QStringLiteral("em"), QStringLiteral("ao"), QStringLiteral("os"), QStringLiteral("que"),
        QStringLiteral("por"), QStringLiteral("seu"), QStringLiteral("sua"), QStringLiteral("e"), QStringLiteral("o") };
    if (hasNonAsciiLetter(text))
        return false;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    bool englishWord = false;
    for (const QRegularExpressionMatch& match : word.globalMatch(text)) {
        const QString lower = match.captured(0).toLower();
        if (portuguese.contains(lower))
            return false;
        englishWord = englishWord || english.contains(lower);
    }
    return englishWord;
}

} // namespace

bool isPresentableServiceText(const QString& text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && trimmed.size() <= serviceTextLongest && !looksTechnical(trimmed)
        && !looksEnglish(trimmed);
}

} // namespace oravela
