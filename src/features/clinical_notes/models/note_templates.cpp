/*
 * Supplies the note editor's templates: a built-in anamnesis as delta operations, the menu entries
 * that offer it beside the clinic's own, and the filling of placeholders. applyValuesToOps runs
 * applyValues over each text insert, so plain and formatted templates follow the same replacement
 * rules.
 */
#include "features/clinical_notes/models/note_templates.h"

#include <QRegularExpression>

namespace oravela::note_templates {

namespace {

QJsonObject insertOp(const QString& text, const QJsonObject& attributes = {})
{
    QJsonObject op { { "insert", text } };
    // Unformatted text gets no "attributes" key at all, not an empty object.
    if (!attributes.isEmpty())
        op.insert("attributes", attributes);
    return op;
}

} // namespace

QJsonArray anamnesisOps()
{
    const QString blank = QStringLiteral("______");
    const QJsonObject bold { { "bold", true } };
    // In the delta format, line formatting sits on the line break that ends the line, so the
    // heading level and centring go on the "\n" and not on the word before it.
    QJsonArray ops { insertOp(QStringLiteral("Anamnese")),
        insertOp(QStringLiteral("\n"), QJsonObject { { "header", 3 }, { "align", "center" } }) };
    const QList<std::pair<QString, QString>> lines {
        { QStringLiteral("Queixa principal: "), QStringLiteral("paciente refere %1 há %1.\n") },
        { QStringLiteral("História da doença atual: "), QStringLiteral("quadro iniciado há %1, com %1. Nega %1.\n") },
        { QStringLiteral("Antecedentes pessoais: "), QStringLiteral("nega %1. Refere %1.\n") },
        { QStringLiteral("Antecedentes familiares: "), QStringLiteral("nega %1. Refere %1.\n") },
        { QStringLiteral("Medicamentos em uso: "), QStringLiteral("%1.\n") },
        { QStringLiteral("Alergias: "), QStringLiteral("nega alergia a medicamentos e alimentos. %1.\n") },
        { QStringLiteral("Hábitos: "), QStringLiteral("tabagismo %1, etilismo %1, atividade física %1.\n") },
        { QStringLiteral("Observações: "), QStringLiteral("%1.\n") },
    };
    for (const auto& [label, text] : lines) {
        ops.append(insertOp(label, bold));
        // arg() replaces every "%1" in the text at once, so one call fills all the blanks of a
        // line: "nega %1. Refere %1." becomes "nega ______. Refere ______."
        ops.append(insertOp(text.arg(blank)));
    }
    return ops;
}

QList<AppSelectOption> menuOptions(const QString& recordType, const JsonList& templates)
{
    QList<AppSelectOption> options;
    if (recordType == u"anamnesis")
        options.append({ builtInValue, QStringLiteral("Anamnese") });
    for (const QJsonObject& item : templates) {
        const QString type = readText(item, u"template_type");
        const std::optional<QString> id = jsonIdAsString(item.value(u"id"));
        // The id becomes the entry's value, so a template without one cannot be offered. A
        // template with an empty type fits every record type.
        if (!id || (!type.isEmpty() && type != recordType))
            continue;
        const QString title = readText(item, u"title");
        options.append({ *id, title.isEmpty() ? QStringLiteral("Sem título") : title });
    }
    return options;
}

// Copies the text between matches and adds each value in turn. With nome = "Ana", "Olá {{ nome
// }}!" matches from 4 to 14: "Olá " is copied, "Ana" added, and "!" follows from position 14.
// Inserted values are not searched again, so braces inside a value stay as they are.
QString applyValues(QString text, const QHash<QString, QString>& values)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\{\{\s*([A-Za-z0-9_]+)\s*\}\})"));
    QString result;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString value = values.value(match.captured(1));
        result += text.mid(from, match.capturedStart() - from);
        // A missing key and an empty value look alike here, and both leave the placeholder visible
        // in the note.
        result += value.isEmpty() ? match.captured(0) : value;
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

QJsonArray applyValuesToOps(const QJsonArray& ops, const QHash<QString, QString>& values)
{
    QJsonArray applied;
    for (const QJsonValue& value : ops) {
        QJsonObject op = value.toObject();
        // Inserts that are not text, such as embedded objects, pass through unchanged, and
        // attributes are kept. Each operation is searched alone, so a placeholder must lie whole
        // within one insert to be replaced.
        if (op.value(u"insert").isString())
            op.insert("insert", applyValues(op.value(u"insert").toString(), values));
        applied.append(op);
    }
    return applied;
}

} // namespace oravela::note_templates
