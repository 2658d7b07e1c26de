/*
 * Offers the clinic's tags in a select and reports the user's choice as the whole tag object.
 * load() reads the tags, keeps those that noteTags() returns and emits tagsLoaded() without
 * touching the options. They change only in showChosen(), so whoever listens to that signal has to
 * call it for the new tags to appear.
 */
#include "features/clinical_notes/widgets/evolution_tag_select.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "features/clinical_notes/models/evolution_note.h"
#include "features/print_templates/record_tags_manager.h"

#include <QPointer>

namespace oravela {

EvolutionTagSelect::EvolutionTagSelect(QWidget* parent)
    : AppSelectField(QStringLiteral("Tag"), parent)
{
    setObjectName(QStringLiteral("evolutionTag"));
    setVisible(false);
    setManage(AppSelectManage { [this] { whileAlive(this, manage(), [] {}); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write")),
        QStringLiteral("Gerenciar tags") });
    connect(this, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // The select holds only the id as text, so the tag is looked up again; a value that
        // matches no tag, such as a cleared one, emits nothing.
        for (const QJsonObject& tag : std::as_const(m_tags)) {
            if (jsonIdAsString(tag.value(u"id")) == value.toString())
                emit tagChosen(tag);
        }
    });
}

QCoro::Task<> EvolutionTagSelect::manage()
{
    QPointer<EvolutionTagSelect> self(this);
    co_await showRecordTagsManager(this);
    if (self)
        co_await load();
}

QCoro::Task<> EvolutionTagSelect::load()
{
    QPointer<EvolutionTagSelect> self(this);
    const quint64 ticket = ++m_readTicket;
    JsonList tags;
    try {
        auto awaitedTags = co_await readProvider(printSettingsApiProvider).getMedicalRecordTags();
        tags = std::move(awaitedTags);
    } catch (...) {
        co_return;
    }
    // The pointer is tested first, as m_readTicket belongs to a widget that may be gone.
    if (!self || ticket != m_readTicket)
        co_return;
    m_tags = evolution_note::noteTags(tags);
    emit tagsLoaded();
}

void EvolutionTagSelect::showChosen(const std::optional<QString>& tagId)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& tag : std::as_const(m_tags))
        options.append({ jsonIdAsString(tag.value(u"id")).value_or(QString()), readText(tag, u"name") });
    // Keeps setValue() from reaching the valueChanged handler, which would report a stored tag as
    // the user's choice.
    const QSignalBlocker quiet(this);
    setOptions(options);
    setValue(tagId ? QVariant(*tagId) : QVariant());
    setVisible(!m_tags.isEmpty());
}

} // namespace oravela

#include "moc_evolution_tag_select.cpp"
