/*
 * Holds an editable copy of the clinic's field settings between loading and saving. reset fills
 * it, the setters change it and mark it dirty, saveBlocker gives a reason not to save yet, and the
 * two payload methods build what is sent. takeSaved then loads the answer without losing custom
 * fields still unnamed. Custom fields are found by a local uid, as a new one has no key, while the
 * built-in ones go by index.
 */
#include "features/patients/models/patient_field_settings_draft.h"

#include <QJsonArray>

namespace oravela {

namespace {

const QString draftUidKey = QStringLiteral("_uid");

QString draftUidOf(const QJsonObject& field) { return field.value(draftUidKey).toString(); }

} // namespace

const QList<std::pair<QString, QString>>& PatientFieldSettingsDraft::customFieldTypes()
{
    // The first text of each pair is the stored type, the second its label. Being static, the list
    // outlives the returned reference.
    static const QList<std::pair<QString, QString>> types { { QStringLiteral("text"), QStringLiteral("Texto") },
        { QStringLiteral("textarea"), QStringLiteral("Texto longo") },
        { QStringLiteral("number"), QStringLiteral("Número") }, { QStringLiteral("date"), QStringLiteral("Data") },
        { QStringLiteral("select"), QStringLiteral("Seleção") },
        { QStringLiteral("boolean"), QStringLiteral("Sim / Não") },
        { QStringLiteral("file"), QStringLiteral("Arquivo") } };
    return types;
}

const QList<std::pair<QString, QString>>& PatientFieldSettingsDraft::publicModes()
{
    static const QList<std::pair<QString, QString>> modes { { QStringLiteral("required"),
                                                                QStringLiteral("Obrigatório") },
        { QStringLiteral("optional"), QStringLiteral("Facultativo") },
        { QStringLiteral("hidden"), QStringLiteral("Oculto") } };
    return modes;
}

void PatientFieldSettingsDraft::reset(const QJsonObject& settings)
{
    m_fields = readList(settings, u"fields");
    m_custom.clear();
    for (QJsonObject field : readList(settings, u"custom_fields")) {
        // The counter runs on across resets, so a uid from before a reload never names a different
        // field. takeSaved needs this, as it puts fields with old uids beside newly numbered ones.
        field.insert(draftUidKey, QStringLiteral("cf%1").arg(m_nextUid++));
        m_custom.append(field);
    }
    m_dirty = false;
}

void PatientFieldSettingsDraft::takeSaved(const QJsonObject& saved)
{
    // Gathered before reset clears m_custom. These are the fields customFieldsPayload leaves out,
    // so the service's answer cannot contain them.
    JsonList unsent;
    for (const QJsonObject& field : m_custom) {
        if (readText(field, u"label").trimmed().isEmpty())
            unsent.append(field);
    }
    reset(saved);
    m_custom.append(unsent);
    // Unnamed fields are still unsaved work, so the draft stays dirty while one remains.
    m_dirty = !unsent.isEmpty();
}

bool PatientFieldSettingsDraft::isLocked(const QJsonObject& field) { return readBool(field, u"locked"); }

// A field the service sends without the flag is one the staff form shows: treating it as hidden would
// switch it off for the whole clinic on the next save.
bool PatientFieldSettingsDraft::isVisible(const QJsonObject& field) { return readBool(field, u"visible", true); }

bool PatientFieldSettingsDraft::isRequired(const QJsonObject& field) { return readBool(field, u"required"); }

// The order of the tests decides: a locked field is required even if marked invisible, and a
// hidden one ignores its stored mode. With visible false and public_mode "required" this gives
// "hidden"; the stored mode counts again once the field is shown.
QString PatientFieldSettingsDraft::effectivePublicMode(const QJsonObject& field)
{
    if (isLocked(field))
        return QStringLiteral("required");
    if (!isVisible(field))
        return QStringLiteral("hidden");
    return readText(field, u"public_mode", QStringLiteral("optional"));
}

void PatientFieldSettingsDraft::setVisible(qsizetype index, bool visible)
{
    // The range is tested first, as the lock test reads the element. A refused change leaves the
    // draft's dirty state as it was.
    if (index < 0 || index >= m_fields.size() || isLocked(m_fields[index]))
        return;
    m_fields[index].insert(QStringLiteral("visible"), visible);
    // A hidden field may not stay required. Showing it again does not bring the mark back.
    if (!visible)
        m_fields[index].insert(QStringLiteral("required"), false);
    m_dirty = true;
}

void PatientFieldSettingsDraft::setRequired(qsizetype index, bool required)
{
    // Refusing hidden fields keeps the rule set by setVisible, that hiding a field clears its
    // required mark.
    if (index < 0 || index >= m_fields.size() || isLocked(m_fields[index]) || !isVisible(m_fields[index]))
        return;
    m_fields[index].insert(QStringLiteral("required"), required);
    m_dirty = true;
}

void PatientFieldSettingsDraft::setPublicMode(qsizetype index, const QString& mode)
{
    if (index < 0 || index >= m_fields.size() || isLocked(m_fields[index]) || !isVisible(m_fields[index]))
        return;
    m_fields[index].insert(QStringLiteral("public_mode"), mode.isEmpty() ? QStringLiteral("optional") : mode);
    m_dirty = true;
}

QString PatientFieldSettingsDraft::addCustomField()
{
    const QString uid = QStringLiteral("cf%1").arg(m_nextUid++);
    // The new field has neither label nor key: it stays out of the payload until named, and does
    // not block saving meanwhile.
    m_custom.append(QJsonObject { { draftUidKey, uid }, { "label", QString() }, { "type", "text" },
        { "options", QJsonArray() }, { "required", false }, { "show_in_form", true }, { "show_in_record", true } });
    m_dirty = true;
    return uid;
}

void PatientFieldSettingsDraft::removeCustomField(const QString& uid)
{
    // Only an actual removal marks the draft dirty, and `|=` keeps a mark set by an earlier
    // change.
    m_dirty |= m_custom.removeIf([&uid](const QJsonObject& field) { return draftUidOf(field) == uid; }) > 0;
}

// The pointer leads into m_custom and holds only until the list next changes, so use it at once
// and don't keep it.
QJsonObject* PatientFieldSettingsDraft::customById(const QString& uid)
{
    for (QJsonObject& field : m_custom) {
        if (draftUidOf(field) == uid)
            return &field;
    }
    return nullptr;
}

void PatientFieldSettingsDraft::setCustomValue(const QString& uid, const QString& key, const QJsonValue& value)
{
    // An unknown uid, such as that of a field already removed, changes nothing and does not mark
    // the draft dirty.
    if (QJsonObject* field = customById(uid)) {
        field->insert(key, value);
        m_dirty = true;
    }
}

QStringList PatientFieldSettingsDraft::splitOptions(const QString& text)
{
    QStringList options;
    // Empty pieces are dropped, so a trailing comma while typing adds no option: "A, ,B," gives
    // "A" and "B".
    for (const QString& piece : text.split(u',')) {
        if (!piece.trimmed().isEmpty())
            options.append(piece.trimmed());
    }
    return options;
}

QString PatientFieldSettingsDraft::optionsText(const QJsonObject& customField)
{
    return readTexts(customField, u"options").join(QStringLiteral(", "));
}

void PatientFieldSettingsDraft::setCustomOptionsText(const QString& uid, const QString& text)
{
    setCustomValue(uid, QStringLiteral("options"), QJsonArray::fromStringList(splitOptions(text)));
}

QString PatientFieldSettingsDraft::saveBlocker() const
{
    for (const QJsonObject& field : m_custom) {
        // Only a field with a key blocks: the service already knows it, and without a label it
        // would silently drop out of the payload. An unnamed new field is kept by takeSaved
        // instead.
        if (!readText(field, u"key").isEmpty() && readText(field, u"label").trimmed().isEmpty())
            return QStringLiteral("Dê um nome a cada campo personalizado já salvo ou remova-o.");
    }
    return {};
}

JsonList PatientFieldSettingsDraft::fieldsPayload() const
{
    JsonList payload;
    for (const QJsonObject& field : m_fields) {
        // Sends the stored mode, not the effective one, so a hidden field keeps its choice for
        // when it is shown again.
        QJsonObject sent { { "key", field.value(u"key") }, { "required", isRequired(field) },
            { "public_mode", readText(field, u"public_mode", QStringLiteral("optional")) } };
        // A flag the service never sent stays unsent.
        if (field.contains(u"visible"))
            sent.insert(QStringLiteral("visible"), readBool(field, u"visible"));
        payload.append(sent);
    }
    return payload;
}

JsonList PatientFieldSettingsDraft::customFieldsPayload() const
{
    JsonList payload;
    for (const QJsonObject& field : m_custom) {
        const QString label = readText(field, u"label").trimmed();
        if (label.isEmpty())
            continue;
        // Built anew from chosen values, which keeps the local uid out of what is sent. Missing
        // flags take the same defaults as a new field: not required, shown in both form and
        // record.
        QJsonObject sent { { "label", label }, { "type", readText(field, u"type", QStringLiteral("text")) },
            { "options", QJsonArray::fromStringList(readTexts(field, u"options")) },
            { "required", readBool(field, u"required") }, { "show_in_form", readBool(field, u"show_in_form", true) },
            { "show_in_record", readBool(field, u"show_in_record", true) } };
        // The key ties the entry to a field the service already has; a new one goes without it.
        if (!readText(field, u"key").isEmpty())
            sent.insert(QStringLiteral("key"), field.value(u"key"));
        payload.append(sent);
    }
    return payload;
}

} // namespace oravela
