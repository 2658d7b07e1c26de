// Patients of the demo clinic (ids 1 to 36, collection "patients"), with a few medical-record entries and
// attachments. The agenda's demo appointments refer to these patient ids.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString patientsKey = QStringLiteral("patients");
const QString recordsKey = QStringLiteral("medical_records");
const QString attachmentsKey = QStringLiteral("attachments");
const QString deletedPatientsKey = QStringLiteral("deleted_patients");

struct DemoPatient
{
    const char* name;
    const char* gender;
    int birthYear;
    int birthMonth; // 0: the current month
    int birthDay; // 0: today
    const char* status;
    const char* insurance;
    QList<const char*> tags;
};

const DemoPatient demoPatients[] = {
    { "Maria Aparecida da Silva", "female", 1958, 3, 14, "Ativo", "Unimed", { "VIP" } },
    { "José Carlos Pereira", "male", 1965, 0, 0, "Ativo", "Particular", { "Retorno Agendado" } },
    { "Ana Beatriz Souza", "female", 1992, 0, 21, "Ativo", "Amil", { "Tratamento em Andamento" } },
    { "João Vitor Oliveira", "male", 2011, 7, 2, "Ativo", "Bradesco Saúde", {} },
    { "Francisca Lima Santos", "female", 1949, 11, 30, "Ativo", "SulAmérica", { "VIP", "Retorno Agendado" } },
    { "Antônio Ferreira Costa", "male", 1971, 5, 9, "Inativo", "Particular", { "Inadimplente" } },
    { "Luíza Rodrigues Almeida", "female", 1988, 1, 17, "Ativo", "Unimed", {} },
    { "Pedro Henrique Gonçalves", "male", 1999, 9, 5, "Ativo", "Particular", { "Ortodontia" } },
    { "Juliana Martins Ribeiro", "female", 1984, 0, 3, "Ativo", "Amil", { "Tratamento em Andamento" } },
    { "Marcos Antônio Carvalho", "male", 1976, 12, 25, "Lead", "Particular", {} },
    { "Fernanda Araújo Rocha", "female", 1995, 4, 11, "Ativo", "Bradesco Saúde", { "VIP" } },
    { "Lucas Gabriel Mendes", "male", 2005, 6, 19, "Ativo", "Unimed", { "Ortodontia" } },
    { "Patrícia Barbosa Dias", "female", 1969, 8, 8, "Inativo", "SulAmérica", {} },
    { "Rafael Nascimento Freitas", "male", 1990, 2, 28, "Ativo", "Particular", { "Retorno Agendado" } },
    { "Camila Teixeira Moreira", "female", 2001, 10, 13, "Ativo", "Amil", {} },
    { "Sebastião Moura Cardoso", "male", 1943, 3, 3, "Ativo", "Unimed", { "VIP", "Tratamento em Andamento" } },
    { "Beatriz Cavalcanti Nunes", "female", 2015, 5, 30, "Ativo", "Particular", {} },
    { "Thiago Correia Pinto", "male", 1982, 7, 22, "Ativo", "Bradesco Saúde", { "Inadimplente" } },
    { "Aline Vieira Monteiro", "female", 1997, 0, 27, "Ativo", "Particular", { "Ortodontia" } },
    { "Gustavo Lopes Batista", "male", 1973, 1, 6, "Inativo", "SulAmérica", {} },
    { "Letícia Farias Campos", "female", 1986, 9, 18, "Ativo", "Unimed", { "Retorno Agendado" } },
    { "Rodrigo Azevedo Ramos", "male", 1968, 11, 1, "Ativo", "Particular", {} },
    { "Vitória Cunha Xavier", "female", 2009, 4, 24, "Lead", "Particular", {} },
    { "Benedito Machado Reis", "male", 1951, 6, 12, "Ativo", "Amil", { "VIP" } },
    { "Larissa Brandão Sales", "female", 1993, 12, 9, "Ativo", "Bradesco Saúde", { "Tratamento em Andamento" } },
    { "Felipe Castro Andrade", "male", 1987, 2, 15, "Ativo", "Particular", {} },
    { "Raimunda Duarte Fonseca", "female", 1955, 8, 29, "Ativo", "Unimed", { "Inadimplente", "Retorno Agendado" } },
    { "Mateus Siqueira Prado", "male", 2013, 10, 7, "Ativo", "Particular", { "Ortodontia" } },
    { "Gabriela Tavares Lima", "female", 1991, 3, 20, "Inativo", "Amil", {} },
    { "Caio Henrique Peixoto", "male", 1979, 5, 4, "Ativo", "SulAmérica", {} },
    { "Isabela Queiroz Pacheco", "female", 2003, 7, 16, "Ativo", "Particular", { "VIP" } },
    { "Otávio Rezende Magalhães", "male", 1962, 9, 26, "Ativo", "Unimed", {} },
    { "Cecília Guimarães Barros", "female", 1947, 1, 31, "Ativo", "Bradesco Saúde", { "Tratamento em Andamento" } },
    { "Davi Lucca Bezerra", "male", 2018, 11, 11, "Ativo", "Particular", {} },
    { "Helena Fontes Sampaio", "female", 1998, 6, 6, "Ativo", "Amil", { "Retorno Agendado" } },
    { "Joaquim Nogueira Lacerda", "male", 1957, 4, 2, "Inativo", "Particular", {} },
};

// The text without accents and case, so "jose" finds "José".
QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(c);
    }
    return digits;
}

// A CPF with valid check digits, "000.000.000-00".
QString demoCpf(int seed)
{
    QList<int> digits;
    for (int i = 0; i < 9; ++i)
        digits.append((seed * 7 + i * 3 + (seed >> i)) % 10);
    for (int length = 9; length <= 10; ++length) {
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += digits.at(i) * (length + 1 - i);
        const int rest = sum % 11;
        digits.append(rest < 2 ? 0 : 11 - rest);
    }
    QString text;
    for (int i = 0; i < 11; ++i) {
        text.append(QChar(u'0' + digits.at(i)));
        if (i == 2 || i == 5)
            text.append(u'.');
        else if (i == 8)
            text.append(u'-');
    }
    return text;
}

QDate birthDate(const DemoPatient& patient, const QDate& today)
{
    const int month = patient.birthMonth == 0 ? today.month() : patient.birthMonth;
    const int day = patient.birthDay == 0 ? today.day() : patient.birthDay;
    const QDate date(patient.birthYear, month, std::min(day, QDate(patient.birthYear, month, 1).daysInMonth()));
    return date;
}

QString firstWord(const QString& text) { return text.section(u' ', 0, 0); }

QString emailFor(const QString& name, int id)
{
    const QString plain = folded(name);
    return QStringLiteral("%1.%2%3@exemplo.com.br").arg(firstWord(plain), plain.section(u' ', -1), QString::number(id));
}

QJsonObject patientRecord(int id, const DemoPatient& patient, const QDateTime& now)
{
    const QString name = QString::fromUtf8(patient.name);
    const QString mobile = QStringLiteral("(11) 9%1-%2").arg(8100 + id * 37).arg(1000 + id * 211 % 9000);
    QJsonArray tags;
    for (const char* tag : patient.tags)
        tags.append(QString::fromUtf8(tag));
    const QString status = QString::fromUtf8(patient.status);
    QJsonObject record {
        { "id", id },
        { "full_name", name },
        { "first_name", firstWord(name) },
        { "last_name", name.section(u' ', 1) },
        { "document", demoCpf(id) },
        { "birth_date", birthDate(patient, now.date()).toString(Qt::ISODate) },
        { "gender", QString::fromLatin1(patient.gender) },
        { "phone", mobile },
        { "phone_country_code", "+55" },
        { "whatsapp", mobile },
        { "email", emailFor(name, id) },
        { "status", status },
        { "is_active", status != u"Inativo" },
        { "tags", tags },
        { "insurance_name", QString::fromUtf8(patient.insurance) },
        { "city", "São Paulo" },
        { "state", "SP" },
        { "responsible_user_id", 1 },
        { "created_at", now.addDays(-9 * id).toString(Qt::ISODate) },
        { "updated_at", now.addDays(-id).toString(Qt::ISODate) },
    };
    if (id % 4 != 0)
        record.insert("last_appointment_at", now.addDays(-(id * 11 % 200)).toString(Qt::ISODate));
    return record;
}

void seedPatients(DemoStore& store)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonArray patients;
    int id = 0;
    for (const DemoPatient& patient : demoPatients)
        patients.append(patientRecord(++id, patient, now));
    store.replaceAll(patientsKey, patients);
}

void seedRecordsAndFiles(DemoStore& store)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto record
        = [&now](int id, int patientId, int daysAgo, const char* type, const char* title, const char* body) {
              return QJsonObject {
                  { "id", id },
                  { "patient_id", patientId },
                  { "type", QString::fromLatin1(type) },
                  { "title", QString::fromUtf8(title) },
                  { "body", QString::fromUtf8(body) },
                  { "origin", "medico" },
                  { "archived", false },
                  { "professional_name", "Dra. Ana Souza" },
                  { "user_id", 1 },
                  { "recorded_at", now.addDays(-daysAgo).toString(Qt::ISODate) },
                  { "created_at", now.addDays(-daysAgo).toString(Qt::ISODate) },
              };
          };
    store.replaceAll(recordsKey,
        QJsonArray {
            record(1, 1, 40, "evolucao", "Consulta inicial",
                "Paciente relata dor lombar há duas semanas. Orientado repouso e retorno em 15 dias."),
            record(2, 1, 25, "evolucao", "Retorno", "Melhora parcial da dor. Mantida a conduta."),
            record(3, 1, 25, "exame", "Solicitação de exames", "Hemograma completo e glicemia de jejum."),
            record(4, 2, 12, "evolucao", "Consulta de rotina", "Pressão arterial 12x8. Sem queixas."),
            record(5, 3, 5, "evolucao", "Avaliação", "Início do tratamento. Próxima sessão em 7 dias."),
            record(6, 3, 2, "anotacao", "Observação", "Paciente prefere horários pela manhã."),
            record(7, 9, 60, "evolucao", "Primeira consulta", "Anamnese completa realizada."),
        });
    const auto attachment = [&now](int id, int patientId, const char* name, const char* mime, int daysAgo) {
        return QJsonObject {
            { "id", id },
            { "patient_id", patientId },
            { "file_name", QString::fromUtf8(name) },
            { "name", QString::fromUtf8(name) },
            { "mime_type", QString::fromLatin1(mime) },
            { "stored_file_id", QStringLiteral("demo-file-%1").arg(id) },
            { "size_bytes", 120000 + id * 1000 },
            { "created_at", now.addDays(-daysAgo).toString(Qt::ISODate) },
        };
    };
    store.replaceAll(attachmentsKey,
        QJsonArray {
            attachment(1, 1, "hemograma.pdf", "application/pdf", 20),
            attachment(2, 1, "raio-x-coluna.jpg", "image/jpeg", 38),
            attachment(3, 3, "termo-de-consentimento.pdf", "application/pdf", 5),
            attachment(4, 9, "receita-anterior.pdf", "application/pdf", 61),
        });
}

int ageOn(const QDate& birth, const QDate& today)
{
    int age = today.year() - birth.year();
    if (today < birth.addYears(age))
        --age;
    return age;
}

// The search text matches the name, the e-mail, or (by digits) the CPF and phone.
bool matchesSearch(const QJsonObject& patient, const QString& search)
{
    const QString needle = folded(search.trimmed());
    if (needle.isEmpty())
        return true;
    for (const char* key : { "full_name", "email", "document", "phone" }) {
        if (folded(patient.value(QLatin1String(key)).toString()).contains(needle))
            return true;
    }
    const QString digits = digitsOf(search);
    return digits.size() >= 3
        && (digitsOf(patient.value(u"document").toString()).contains(digits)
            || digitsOf(patient.value(u"phone").toString()).contains(digits));
}

bool matchesLastAppointment(const QJsonObject& patient, const QString& bucket, const QDateTime& now)
{
    const QDateTime last = QDateTime::fromString(patient.value(u"last_appointment_at").toString(), Qt::ISODate);
    if (bucket == u"never")
        return !last.isValid();
    if (!last.isValid())
        return false;
    const qint64 days = last.daysTo(now);
    if (bucket == u"last_30")
        return days <= 30;
    if (bucket == u"last_90")
        return days <= 90;
    if (bucket == u"over_90")
        return days > 90;
    if (bucket == u"over_180")
        return days > 180;
    return true;
}

bool matchesFilters(const QJsonObject& patient, const RecordedRequest& request)
{
    const QUrlQuery& query = request.query;
    const auto value = [&request](const char* key) { return request.queryValue(QLatin1String(key)); };
    if (!matchesSearch(patient, value("q")))
        return false;
    if (query.hasQueryItem(QStringLiteral("is_active"))
        && patient.value(u"is_active").toBool() != (value("is_active") == u"1"))
        return false;
    if (!value("status").isEmpty() && folded(patient.value(u"status").toString()) != folded(value("status")))
        return false;
    const QStringList tags = request.queryValues(QStringLiteral("tags[]"));
    if (!tags.isEmpty()) {
        const QStringList own = patient.value(u"tags").toVariant().toStringList();
        if (std::none_of(tags.cbegin(), tags.cend(), [&own](const QString& tag) { return own.contains(tag); }))
            return false;
    }
    if (!value("gender").isEmpty() && patient.value(u"gender").toString() != value("gender"))
        return false;
    if (!value("responsible_user_id").isEmpty()
        && QString::number(patient.value(u"responsible_user_id").toInteger()) != value("responsible_user_id"))
        return false;
    const QDate today = QDate::currentDate();
    const int age = ageOn(QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate), today);
    if (!value("age_min").isEmpty() && age < value("age_min").toInt())
        return false;
    if (!value("age_max").isEmpty() && age > value("age_max").toInt())
        return false;
    const QString created = patient.value(u"created_at").toString().left(10);
    if (!value("created_from").isEmpty() && created < value("created_from"))
        return false;
    if (!value("created_to").isEmpty() && created > value("created_to"))
        return false;
    return value("last_appointment").isEmpty()
        || matchesLastAppointment(patient, value("last_appointment"), QDateTime::currentDateTimeUtc());
}

void sortPatients(QList<QJsonObject>& patients, const QString& sort, bool descending)
{
    const QString key = sort.isEmpty() ? QStringLiteral("full_name") : sort;
    std::stable_sort(patients.begin(), patients.end(), [&key, descending](const QJsonObject& a, const QJsonObject& b) {
        const QString left = folded(a.value(key).toVariant().toString());
        const QString right = folded(b.value(key).toVariant().toString());
        return descending ? right < left : left < right;
    });
}

FakeAnswer listPatients(const DemoStore& store, const RecordedRequest& request)
{
    QList<QJsonObject> rows;
    for (const QJsonValue& item : store.all(patientsKey)) {
        if (matchesFilters(item.toObject(), request))
            rows.append(item.toObject());
    }
    sortPatients(rows, request.queryValue(QStringLiteral("sort")),
        request.queryValue(QStringLiteral("order")).compare(u"desc", Qt::CaseInsensitive) == 0);
    const qsizetype total = rows.size();
    const int perPage = request.queryValue(QStringLiteral("per_page")).toInt();
    const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    if (perPage > 0)
        rows = rows.mid(qsizetype(page - 1) * perPage, perPage);
    else if (const int limit = request.queryValue(QStringLiteral("limit")).toInt(); limit > 0)
        rows = rows.mid(0, limit);
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    QJsonObject body { { patientsKey, list }, { "total", total } };
    if (perPage > 0) {
        body.insert("page", page);
        body.insert("per_page", perPage);
    }
    return FakeAnswer::json(body);
}

// The patient map of a save: the JSON body, or the "payload" part of a multipart form.
std::optional<QJsonObject> savedFields(const RecordedRequest& request)
{
    if (request.parts.isEmpty())
        return request.json().isObject() ? std::optional(request.json().toObject()) : std::nullopt;
    for (const auto& part : request.parts) {
        if (part.name == u"payload" && part.fileName.isEmpty()) {
            const QJsonDocument document = QJsonDocument::fromJson(part.body);
            return document.isObject() ? std::optional(document.object()) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool isMultipartPut(const RecordedRequest& request)
{
    return std::any_of(request.parts.cbegin(), request.parts.cend(),
        [](const auto& part) { return part.name == u"_method" && part.body.trimmed().toUpper() == "PUT"; });
}

// Keeps "status" and "is_active" in agreement, whichever the client changed.
QJsonObject withConsistentStatus(QJsonObject fields)
{
    if (fields.contains(u"status") && !fields.contains(u"is_active"))
        fields.insert("is_active", fields.value(u"status").toString() != u"Inativo");
    else if (fields.contains(u"is_active") && !fields.contains(u"status"))
        fields.insert("status", fields.value(u"is_active").toBool() ? "Ativo" : "Inativo");
    return fields;
}

FakeAnswer savedPatient(const QJsonObject& patient, const char* message, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { "patient", patient }, { "message", QString::fromUtf8(message) } }, status);
}

FakeAnswer createPatient(DemoStore& store, const RecordedRequest& request)
{
    std::optional<QJsonObject> fields = savedFields(request);
    if (!fields)
        return DevContext::unprocessable(QStringLiteral("Dados do paciente inválidos."));
    if (fields->value(u"full_name").toString().trimmed().isEmpty()) {
        return DevContext::unprocessable(QStringLiteral("O nome do paciente é obrigatório."),
            QJsonObject { { "full_name", QJsonArray { QStringLiteral("O nome do paciente é obrigatório.") } } });
    }
    fields->remove(QStringLiteral("id"));
    QJsonObject patient = withConsistentStatus(*fields);
    if (!patient.contains(u"status")) {
        patient.insert("status", "Ativo");
        patient.insert("is_active", true);
    }
    if (!patient.value(u"tags").isArray())
        patient.insert("tags", QJsonArray());
    return savedPatient(store.create(patientsKey, patient), "Paciente cadastrado.", 201);
}

FakeAnswer updatePatient(DemoStore& store, const RecordedRequest& request)
{
    const std::optional<QJsonObject> fields = savedFields(request);
    if (!fields)
        return DevContext::unprocessable(QStringLiteral("Dados do paciente inválidos."));
    if (fields->contains(u"full_name") && fields->value(u"full_name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("O nome do paciente é obrigatório."));
    const auto patient
        = store.update(patientsKey, request.params.value(QStringLiteral("id")), withConsistentStatus(*fields));
    return patient ? savedPatient(*patient, "Paciente atualizado.") : DevContext::notFound();
}

// The demo user owns the clinic, so a deletion request is carried out at once; the patient stays
// restorable from the deleted patients.
FakeAnswer deletePatient(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const std::optional<QJsonObject> patient = store.find(patientsKey, id);
    if (!patient)
        return DevContext::notFound();
    if (request.json().toObject().value(u"reason").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o motivo da exclusão."));
    store.remove(patientsKey, id);
    QJsonObject deleted = *patient;
    deleted.insert("merged_into", QJsonValue::Null);
    deleted.insert("deleted_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    store.create(deletedPatientsKey, deleted);
    return FakeAnswer::json(QJsonObject { { "executed", true }, { "message", "Paciente excluído." } });
}

FakeAnswer restorePatient(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    std::optional<QJsonObject> deleted = store.find(deletedPatientsKey, id);
    if (!deleted)
        return DevContext::notFound();
    store.remove(deletedPatientsKey, id);
    deleted->remove(QStringLiteral("merged_into"));
    deleted->remove(QStringLiteral("deleted_at"));
    store.create(patientsKey, *deleted);
    return FakeAnswer::empty();
}

FakeAnswer birthdays(const DemoStore& store, const RecordedRequest& request)
{
    const QDate today = QDate::currentDate();
    const int month = request.queryValue(QStringLiteral("month")).toInt();
    if (month < 1 || month > 12)
        return DevContext::unprocessable(QStringLiteral("Mês inválido."));
    QList<QJsonObject> rows;
    for (const QJsonValue& item : store.all(patientsKey)) {
        QJsonObject patient = item.toObject();
        const QDate birth = QDate::fromString(patient.value(u"birth_date").toString(), Qt::ISODate);
        if (!birth.isValid() || birth.month() != month || !patient.value(u"is_active").toBool(true))
            continue;
        patient.insert("day", birth.day());
        patient.insert("is_today", birth.month() == today.month() && birth.day() == today.day());
        rows.append(patient);
    }
    std::stable_sort(rows.begin(), rows.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return a.value(u"day").toInt() < b.value(u"day").toInt(); });
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    return FakeAnswer::json(QJsonObject { { patientsKey, list } });
}

// The records of one collection that belong to the request's patient, newest first.
QJsonArray ofPatient(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    const QString patientId = request.params.value(QStringLiteral("id"));
    QList<QJsonObject> rows;
    for (const QJsonValue& item : store.all(collection)) {
        if (QString::number(item.toObject().value(u"patient_id").toInteger()) == patientId)
            rows.append(item.toObject());
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"created_at").toString() > b.value(u"created_at").toString();
    });
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    return list;
}

// The record "{item}" of the collection when it belongs to the request's patient "{id}".
std::optional<QJsonObject> ownedBy(const DemoStore& store, const QString& collection, const RecordedRequest& request)
{
    const auto record = store.find(collection, request.params.value(QStringLiteral("item")));
    if (!record
        || QString::number(record->value(u"patient_id").toInteger()) != request.params.value(QStringLiteral("id")))
        return std::nullopt;
    return record;
}

bool patientExists(const DemoStore& store, const RecordedRequest& request)
{
    return store.find(patientsKey, request.params.value(QStringLiteral("id"))).has_value();
}

// List, get, create, update and delete of a collection under "/v1/patients/{id}/" + path.
void onPatientCollection(
    DevContext& context, const QString& path, const QString& collection, const QString& listKey, const QString& itemKey)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/patients/{id}/") + path;
    const QString item = base + QStringLiteral("/{item}");
    context.onAuthed("GET", base, [&store, collection, listKey](const RecordedRequest& r, const QJsonObject&) {
        return patientExists(store, r) ? FakeAnswer::json(QJsonObject { { listKey, ofPatient(store, collection, r) } })
                                       : DevContext::notFound();
    });
    context.onAuthed("GET", item, [&store, collection, itemKey](const RecordedRequest& r, const QJsonObject&) {
        const auto record = ownedBy(store, collection, r);
        return record ? FakeAnswer::json(QJsonObject { { itemKey, *record } }) : DevContext::notFound();
    });
    context.onAuthed("POST", base, [&store, collection, itemKey](const RecordedRequest& r, const QJsonObject& user) {
        if (!patientExists(store, r))
            return DevContext::notFound();
        if (!r.json().isObject())
            return DevContext::unprocessable(QStringLiteral("Dados inválidos."));
        QJsonObject record = r.json().toObject();
        record.remove(QStringLiteral("id"));
        record.insert("patient_id", r.params.value(QStringLiteral("id")).toLongLong());
        record.insert("user_id", user.value(u"id"));
        return FakeAnswer::json(QJsonObject { { itemKey, store.create(collection, record) } }, 201);
    });
    context.onAuthed("PUT", item, [&store, collection, itemKey](const RecordedRequest& r, const QJsonObject&) {
        if (!ownedBy(store, collection, r))
            return DevContext::notFound();
        QJsonObject changes = r.json().toObject();
        changes.remove(QStringLiteral("patient_id"));
        const auto record = store.update(collection, r.params.value(QStringLiteral("item")), changes);
        return FakeAnswer::json(QJsonObject { { itemKey, *record } });
    });
    context.onAuthed("DELETE", item, [&store, collection](const RecordedRequest& r, const QJsonObject&) {
        if (!ownedBy(store, collection, r))
            return DevContext::notFound();
        store.remove(collection, r.params.value(QStringLiteral("item")));
        return FakeAnswer::empty(204);
    });
}

} // namespace

void registerClinicalRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    seedPatients(store);
    seedRecordsAndFiles(store);

    // Routes declared later are matched first: the fixed paths come after "/v1/patients/{id}".
    context.onAuthed("GET", QStringLiteral("/v1/patients"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return listPatients(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return createPatient(store, r); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/patients/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto patient = store.find(patientsKey, r.params.value(QStringLiteral("id")));
            return patient ? FakeAnswer::json(QJsonObject { { "patient", *patient } }) : DevContext::notFound();
        });
    context.onAuthed("PUT", QStringLiteral("/v1/patients/{id}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return updatePatient(store, r); });
    // A multipart save with files is a POST that carries "_method" = "PUT".
    context.onAuthed(
        "POST", QStringLiteral("/v1/patients/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!isMultipartPut(r))
                return FakeAnswer::json(QJsonObject { { "message", "Método não permitido." } }, 405);
            return updatePatient(store, r);
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/deletion-requests"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return deletePatient(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/deleted-patients"), [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "data", store.all(deletedPatientsKey) } });
    });
    context.onAuthed("POST", QStringLiteral("/v1/deleted-patients/{id}/restore"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return restorePatient(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patient-duplicates"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "groups", QJsonArray() }, { "total", 0 } });
    });
    context.onAuthed("GET", QStringLiteral("/v1/patients/birthdays"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return birthdays(store, r); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/patient-field-settings"), [](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "fields", QJsonArray() }, { "custom_fields", QJsonArray() } });
        });

    onPatientCollection(
        context, QStringLiteral("medical-records"), recordsKey, QStringLiteral("records"), QStringLiteral("record"));
    onPatientCollection(
        context, QStringLiteral("attachments"), attachmentsKey, attachmentsKey, QStringLiteral("attachment"));
}

} // namespace oravela::dev
