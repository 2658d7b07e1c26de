/*
 * Imports patients from an uploaded CSV or XLSX sheet into the demo store. The first row is
 * matched against known header texts to find the column of each field, and every later row becomes
 * either a patient or a message with its line number. CPFs already stored or seen earlier in the
 * sheet are skipped and counted. Rows are stored one by one, so a refused row does not undo those
 * before it.
 */
#include "sheets/patient_sheet_import.h"

#include "demo_store.h"
#include "dev_context.h"
#include "sheets/sheet_rows.h"
#include "text_fold.h"

#include <QDate>
#include <QJsonArray>

namespace oravela::dev {

using tests::FakeAnswer;
using tests::RecordedRequest;

namespace {

const QString sheetPatientsKey = QStringLiteral("patients");

// Header texts (folded) the sheet may use for each patient field.
const QList<QPair<QString, QStringList>> sheetColumnNames {
    { QStringLiteral("full_name"), { "nome", "nome completo", "paciente", "name" } },
    { QStringLiteral("document"), { "cpf", "documento" } },
    { QStringLiteral("email"), { "email", "e-mail" } },
    { QStringLiteral("phone"), { "telefone", "celular", "whatsapp", "phone" } },
    { QStringLiteral("birth_date"), { "nascimento", "data de nascimento", "birth_date" } },
    { QStringLiteral("gender"), { "sexo", "genero" } },
    { QStringLiteral("insurance_name"), { "convenio", "plano" } },
};

QString sheetDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

bool sheetCpfIsValid(const QString& digits)
{
    // The size test comes first, so front() is never called on an empty text. Eleven equal digits
    // are refused separately because they would satisfy the check digits.
    if (digits.size() != 11 || digits.count(digits.front()) == 11)
        return false;
    for (int length : { 9, 10 }) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits.at(i).digitValue() * (length + 1 - i);
        // For 11144477735 the first nine digits, weighted 10 down to 2, add up to 162; 1620 % 11
        // is 3, the tenth digit. The next round weighs ten digits from 11 down to 2, gets 204, and
        // 2040 % 11 is 5, the last digit. The final % 10 turns a remainder of 10 into 0.
        const int check = (sum * 10) % 11 % 10;
        if (check != digits.at(length).digitValue())
            return false;
    }
    return true;
}

// "31/12/1990", "1990-12-31" or a spreadsheet's day number.
QDate sheetDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* format : { "dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy" }) {
        const QDate date = QDate::fromString(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    bool number = false;
    const int serial = trimmed.toInt(&number);
    // Counting from 30 December 1899 matches spreadsheet day numbers from March 1900 on: 33238
    // gives 31 December 1990. Text that is neither a date nor a positive number gives an invalid
    // date, which the caller refuses.
    return number && serial > 0 ? QDate(1899, 12, 30).addDays(serial) : QDate();
}

QString sheetGender(const QString& text)
{
    const QString folded = foldedText(text.trimmed());
    if (folded.startsWith(u'f'))
        return QStringLiteral("female");
    if (folded.startsWith(u'm'))
        return QStringLiteral("male");
    return {};
}

// Column index per patient field, from the header line.
QHash<QString, int> sheetColumns(const QStringList& header)
{
    QHash<QString, int> columns;
    for (int i = 0; i < header.size(); ++i) {
        const QString name = foldedText(header.at(i).trimmed());
        for (const auto& [field, names] : sheetColumnNames) {
            // The first matching column wins: with both "Telefone" and "Celular" in the header,
            // the phone comes from the leftmost one. Unknown headers are ignored.
            if (names.contains(name) && !columns.contains(field))
                columns.insert(field, i);
        }
    }
    return columns;
}

QSet<QString> sheetKnownCpfs(const DemoStore& store)
{
    QSet<QString> known;
    for (const QJsonValue& patient : store.all(sheetPatientsKey)) {
        // Only digits are compared, so a CPF matches with or without its dots and dash.
        const QString digits = sheetDigits(patient.toObject().value(u"document").toString());
        if (!digits.isEmpty())
            known.insert(digits);
    }
    return known;
}

// The patient of one row, or the reason it is refused.
std::variant<QJsonObject, QString> sheetPatient(const SheetRow& row, const QHash<QString, int>& columns, QDate today)
{
    const auto cell = [&](const QString& field) {
        const int column = columns.value(field, -1);
        // A field without a column and a row shorter than the header both give an empty text, so
        // optional fields can simply be absent.
        return column < 0 ? QString() : row.cells.value(column).trimmed();
    };
    QJsonObject patient;
    const QString name = cell(QStringLiteral("full_name"));
    if (name.isEmpty())
        return QStringLiteral("Nome em branco.");
    patient.insert("full_name", name);
    // "Ana Maria Silva" splits into "Ana" and "Maria Silva"; a single word leaves the last name
    // empty.
    patient.insert("first_name", name.section(u' ', 0, 0));
    patient.insert("last_name", name.section(u' ', 1));
    // The checks stop at the first problem, so a row reports one reason at most. A row without a
    // CPF is accepted.
    if (const QString cpf = sheetDigits(cell(QStringLiteral("document"))); !cpf.isEmpty()) {
        if (!sheetCpfIsValid(cpf))
            return QStringLiteral("CPF inválido.");
        patient.insert(
            "document", QStringLiteral("%1.%2.%3-%4").arg(cpf.mid(0, 3), cpf.mid(3, 3), cpf.mid(6, 3), cpf.mid(9)));
    }
    if (const QString birth = cell(QStringLiteral("birth_date")); !birth.isEmpty()) {
        const QDate date = sheetDate(birth);
        // Today is still accepted. This also catches eight digits typed without slashes: 31121990
        // is read as a day number and lands far in the future.
        if (!date.isValid() || date > today)
            return QStringLiteral("Data de nascimento inválida.");
        patient.insert("birth_date", date.toString(Qt::ISODate));
    }
    for (const char* field : { "email", "phone", "insurance_name" }) {
        if (const QString value = cell(QLatin1String(field)); !value.isEmpty())
            patient.insert(QLatin1String(field), value);
    }
    if (const QString gender = sheetGender(cell(QStringLiteral("gender"))); !gender.isEmpty())
        patient.insert("gender", gender);
    return patient;
}

std::optional<QList<SheetRow>> uploadedSheetRows(const tests::RecordedPart& file)
{
    // Takes the text after the last dot, so "lista.final.CSV" is read as csv. Nothing is returned
    // for other extensions, which the caller tells apart from a sheet with no rows.
    const QString extension = file.fileName.section(u'.', -1).toLower();
    if (extension == u"xlsx")
        return xlsxSheetRows(file.body);
    if (extension == u"csv" || extension == u"txt")
        return csvSheetRows(file.body);
    return std::nullopt;
}

} // namespace

FakeAnswer importPatientSheet(DemoStore& store, const RecordedRequest& request)
{
    const auto file = std::find_if(request.parts.cbegin(), request.parts.cend(),
        [](const tests::RecordedPart& part) { return part.name == u"file" && !part.fileName.isEmpty(); });
    if (file == request.parts.cend())
        return DevContext::unprocessable(QStringLiteral("Envie a planilha no campo file."));
    const std::optional<QList<SheetRow>> rows = uploadedSheetRows(*file);
    if (!rows)
        return DevContext::unprocessable(
            QStringLiteral("Não foi possível ler a planilha. Envie um arquivo .csv ou .xlsx."));
    qint64 imported = 0;
    qint64 skipped = 0;
    QJsonArray errors;
    if (!rows->isEmpty()) {
        const QHash<QString, int> columns = sheetColumns(rows->front().cells);
        // Without a name column nothing is read: the client then points the user at the header line.
        QSet<QString> known = columns.contains(QStringLiteral("full_name")) ? sheetKnownCpfs(store) : QSet<QString>();
        // Starts at 1 because row 0 is the header.
        for (qsizetype i = 1; columns.contains(QStringLiteral("full_name")) && i < rows->size(); ++i) {
            const SheetRow& row = rows->at(i);
            const auto read = sheetPatient(row, columns, store.clock().today());
            if (const QString* refused = std::get_if<QString>(&read)) {
                // Uses the line recorded with the row, not its index, since dropped blank lines
                // make the two differ.
                errors.append(QJsonObject { { "row", row.line }, { "message", *refused } });
                continue;
            }
            QJsonObject patient = std::get<QJsonObject>(read);
            const QString cpf = sheetDigits(patient.value(u"document").toString());
            // Patients without a CPF are never treated as duplicates, even when their names match.
            if (!cpf.isEmpty() && known.contains(cpf)) {
                ++skipped;
                continue;
            }
            // Remembers the CPF so that a second row with it in the same sheet is skipped too. An
            // empty one may enter the set, as the test above ignores it.
            known.insert(cpf);
            const QString now = store.clock().nowText();
            patient.insert("status", "Ativo");
            patient.insert("is_active", true);
            patient.insert("tags", QJsonArray());
            patient.insert("created_at", now);
            patient.insert("updated_at", now);
            store.create(sheetPatientsKey, patient);
            ++imported;
        }
    }
    return FakeAnswer::json(QJsonObject { { "imported", imported }, { "skipped", skipped }, { "errors", errors } });
}

} // namespace oravela::dev
