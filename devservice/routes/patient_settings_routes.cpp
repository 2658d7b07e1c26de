// The patients settings hub's own endpoints: saving the registration fields (standard ones by key; the
// clinic's questions replaced as a list, a new question getting a key made from its label).

#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

namespace oravela::dev {

namespace {

const QString settingsStandardKey = QStringLiteral("patient_field_settings");
const QString settingsCustomKey = QStringLiteral("patient_custom_fields");

QJsonArray settingsWithoutIds(const QJsonArray& records)
{
    QJsonArray list;
    for (const QJsonValue& record : records) {
        QJsonObject entry = record.toObject();
        entry.remove(QStringLiteral("id"));
        list.append(entry);
    }
    return list;
}

QJsonObject currentFieldSettings(const DemoStore& store)
{
    return QJsonObject { { "fields", settingsWithoutIds(store.all(settingsStandardKey)) },
        { "custom_fields", settingsWithoutIds(store.all(settingsCustomKey)) } };
}

QString newCustomFieldKey(const QSet<QString>& taken, const QString& label)
{
    QString base = foldedText(label).toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    base = base.mid(0, 40);
    if (base.isEmpty() || base == u"_")
        base = QStringLiteral("campo");
    QString key = base;
    for (int suffix = 2; taken.contains(key); ++suffix)
        key = base + QStringLiteral("_%1").arg(suffix);
    return key;
}

FakeAnswer saveFieldSettings(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    for (const QJsonValue& value : body.value(u"fields").toArray()) {
        const QJsonObject sent = value.toObject();
        const QString key = sent.value(u"key").toString();
        const auto stored = store.find(settingsStandardKey, key);
        if (!stored)
            continue;
        QJsonObject changes;
        // A locked field stays as the system wants it.
        if (stored->value(u"locked").toBool())
            continue;
        for (const QString& flag :
            { QStringLiteral("visible"), QStringLiteral("required"), QStringLiteral("public_mode") }) {
            if (sent.contains(flag))
                changes.insert(flag, sent.value(flag));
        }
        store.update(settingsStandardKey, key, changes);
    }
    QSet<QString> taken;
    for (const QJsonValue& stored : store.all(settingsCustomKey))
        taken.insert(stored.toObject().value(u"key").toString());
    QJsonArray custom;
    for (const QJsonValue& value : body.value(u"custom_fields").toArray()) {
        QJsonObject field = value.toObject();
        if (field.value(u"label").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Todo campo personalizado precisa de um nome."));
        QString key = field.value(u"key").toString();
        if (key.isEmpty() || !store.find(settingsCustomKey, key)) {
            key = newCustomFieldKey(taken, field.value(u"label").toString());
            taken.insert(key);
        }
        field.insert(QStringLiteral("key"), key);
        field.insert(QStringLiteral("id"), key);
        custom.append(field);
    }
    store.replaceAll(settingsCustomKey, custom);
    return FakeAnswer::json(currentFieldSettings(store));
}

} // namespace

void registerPatientSettingsRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("PUT", QStringLiteral("/v1/patient-field-settings"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveFieldSettings(store, r); });
}

} // namespace oravela::dev
