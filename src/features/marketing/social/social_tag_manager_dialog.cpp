/*
 * Lists the inbox's tags as chips and adds or deletes them one request at a time. m_tags is the
 * list on show: create(), remove() and readTagsAgain() change it once the service has answered,
 * then call rebuildChips() to draw it anew. These three are coroutines that can outlive the
 * window, so each holds a QPointer to the dialog and checks it after waiting, before touching a
 * member. m_creating and m_removing keep the same request from being started twice.
 */
#include "features/marketing/social/social_tag_manager_dialog.h"

#include "core/api/inbox/inbox_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/marketing/models/social_inbox_rules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace oravela {

namespace {

QIcon socialDotIcon(const QColor& color, int side, bool checked)
{
    // Drawn at twice the size for sharp edges on dense screens: a side of 24 gives 48 × 48 pixels,
    // while the painter still counts in 24. The check mark is then 24 * 2 / 3 = 16 wide and starts
    // at (24 - 16) / 2 = 4.
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, side, side));
    if (checked) {
        const int mark = side * 2 / 3;
        painter.drawPixmap(QPointF((side - mark) / 2.0, (side - mark) / 2.0), iconPixmap(u"check", Qt::white, mark));
    }
    return QIcon(pixmap);
}

// One text form of the id serves the m_removing set, the buttons' "tagId" property and the search
// in m_tags, so they can be compared; a tag without an id gives an empty string.
QString socialTagId(const QJsonObject& tag) { return jsonIdAsString(tag.value(u"id")).value_or(QString()); }

} // namespace

SocialTagManagerDialog::SocialTagManagerDialog(QWidget* context, JsonList tags)
    : AppDialog(dialogParentFor(context))
    , m_tags(std::move(tags))
    , m_chips(new QWidget(this))
    , m_chipFlow(new FlowLayout(m_chips, 6, 6))
    , m_swatches(new QWidget(this))
    , m_name(new QLineEdit(this))
    , m_add(makeFilledButton(QStringLiteral("Adicionar"), this))
{
    setObjectName(QStringLiteral("socialTagManager"));
    // Each tag is saved as it is added or removed: closing drops nothing.
    setAsksBeforeDroppingChanges(false);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 400)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto* title = new AppDialogTitle(QStringLiteral("Gerenciar tags"), this);
    title->setShowCloseButton(true);
    title->setCloseAction([this] { reject(); });
    column->addWidget(title);
    m_chipFlow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);
    column->addWidget(new DividerLine(this));
    auto* label = new QLabel(QStringLiteral("Nova tag"), this);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    m_name->setObjectName(QStringLiteral("socialNewTag"));
    m_name->setPlaceholderText(QStringLiteral("Nova tag"));
    label->setBuddy(m_name);
    column->addWidget(m_name);
    auto* swatchRow = new QHBoxLayout(m_swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->setSpacing(6);
    for (const QString& color : socialTagColorNames()) {
        auto* swatch = new QPushButton(m_swatches);
        swatch->setObjectName(QStringLiteral("swatch_") + color);
        swatch->setFlat(true);
        // Enter in the name field adds the tag; it must not press a swatch.
        swatch->setAutoDefault(false);
        swatch->setFixedSize(32, 32);
        // Its own sheet: the theme's button frame, padding and minimum (48 by 40) otherwise outweigh the fixed
        // size, framing each dot and pushing the last ones past the dialog's edge.
        swatch->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; "
                           "min-width: 32px; max-width: 32px; min-height: 32px; max-height: 32px; }"));
        swatch->setIconSize(QSize(24, 24));
        swatch->setToolTip(color);
        connect(swatch, &QPushButton::clicked, this, [this, color] { chooseColor(color); });
        swatchRow->addWidget(swatch);
        m_swatchButtons.append(swatch);
    }
    swatchRow->addStretch(1);
    column->addWidget(m_swatches);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* close = makeTextButton(QStringLiteral("Fechar"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a dialog also presses an auto-default button: "Fechar" could close the window while
    // a tag is being typed, and "Adicionar" would call create() a second time beside
    // returnPressed.
    close->setAutoDefault(false);
    m_add->setAutoDefault(false);
    m_add->setObjectName(QStringLiteral("socialTagAdd"));
    actions->addWidget(close);
    actions->addWidget(m_add);
    column->addLayout(actions);
    // Nobody awaits the task these handlers start, so create() has to report its own errors.
    connect(m_add, &QPushButton::clicked, this, [this] { create(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { create(); });
    rebuildChips();
    rebuildSwatches();
}

void SocialTagManagerDialog::chooseColor(const QString& color)
{
    m_color = color;
    rebuildSwatches();
}

void SocialTagManagerDialog::rebuildSwatches()
{
    const QStringList& names = socialTagColorNames();
    // Buttons are matched to colours by position, which holds because the constructor made them in
    // the order of this same list.
    for (qsizetype i = 0; i < names.size(); ++i)
        m_swatchButtons.at(i)->setIcon(
            socialDotIcon(socialToneColor(socialTagTone(names.at(i))), 24, names.at(i) == m_color));
}

void SocialTagManagerDialog::rebuildChips()
{
    // Deleting a layout item doesn't delete its widget, so both go. The old chips are gone at
    // once: a pointer to a chip or its button must not be kept across this call.
    while (QLayoutItem* item = m_chipFlow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_tags.isEmpty()) {
        auto* none = new QLabel(QStringLiteral("Nenhuma tag ainda."), m_chips);
        none->setTextFormat(Qt::PlainText);
        none->setProperty("textRole", QStringLiteral("muted"));
        m_chipFlow->addWidget(none);
        return;
    }
    for (const QJsonObject& tag : std::as_const(m_tags)) {
        auto* chip = new QWidget(m_chips);
        chip->setObjectName(QStringLiteral("socialTagChip"));
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(8, 2, 2, 2);
        row->setSpacing(4);
        auto* dot = new QLabel(chip);
        dot->setPixmap(socialDotIcon(socialToneColor(socialTagTone(tag.value(u"color"))), 10, false).pixmap(10, 10));
        row->addWidget(dot);
        auto* name = new QLabel(readText(tag, u"name"), chip);
        name->setTextFormat(Qt::PlainText);
        row->addWidget(name);
        auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), chip, 14, 24);
        remove->setProperty("tagId", socialTagId(tag));
        // Another tag's change can rebuild the chips while a deletion is still running; the new
        // button must start disabled as the old one was.
        remove->setEnabled(!m_removing.contains(socialTagId(tag)));
        // The tag is copied because m_tags may change before the click. `this->` is needed, as the
        // local button hides the method of the same name.
        connect(remove, &QAbstractButton::clicked, this, [this, tag, remove] {
            remove->setEnabled(false);
            this->remove(tag);
        });
        row->addWidget(remove);
        m_chipFlow->addWidget(chip);
    }
}

QCoro::Task<> SocialTagManagerDialog::create()
{
    const QString name = m_name->text().trimmed();
    // Enter still arrives while the button is disabled, so the flag is what stops a second
    // request.
    if (name.isEmpty() || m_creating)
        co_return;
    QPointer<SocialTagManagerDialog> self(this);
    m_creating = true;
    m_add->setEnabled(false);
    // The name and colour are fixed here; choosing another colour during the request affects the
    // next tag only.
    const std::optional<QString> color = m_color;
    // A tag whose answer was lost is created again under its first key: one tag.
    const QByteArray content = unansweredSendContent({ name, color.value_or(QString()) });
    try {
        QCoro::Task<QJsonObject> creating = m_creates.send<QJsonObject>(
            content, [&] { return readProvider(inboxApiProvider).createConversationTag(name, color); });
        const QJsonObject created = co_await std::move(creating);
        if (self) {
            m_tags.append(created);
            // What was typed meanwhile is the next tag: only the name just stored leaves the field.
            if (m_name->text().trimmed() == name)
                m_name->clear();
            rebuildChips();
        }
    } catch (...) {
        // The field keeps its text after a failure, so the same tag can be sent again.
        if (self)
            AppNotice::show(this, errorNotice(QStringLiteral("Erro ao criar tag"), std::current_exception()));
    }
    if (!self)
        co_return;
    // Reached after success and failure alike, so the button always comes back while the window is
    // open.
    m_creating = false;
    m_add->setEnabled(true);
}

QCoro::Task<> SocialTagManagerDialog::remove(QJsonObject tag)
{
    QPointer<SocialTagManagerDialog> self(this);
    const QString id = socialTagId(tag);
    // A second request for the same id ends here, while different tags can be deleted side by
    // side.
    if (m_removing.contains(id))
        co_return;
    m_removing.insert(id);
    // The error is carried out of the handler because co_await isn't allowed inside a catch block,
    // and the failure path below has to await.
    std::exception_ptr failure;
    try {
        QCoro::Task<> deleting = readProvider(inboxApiProvider).deleteConversationTag(id);
        co_await std::move(deleting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!self)
            co_return;
        m_removing.remove(id);
        // The clicked button may have been replaced by a rebuild during the wait, so the present
        // one is found by its id.
        for (AppIconButton* button : m_chips->findChildren<AppIconButton*>()) {
            if (button->property("tagId").toString() == id)
                button->setEnabled(true);
        }
        AppNotice::show(this, errorNotice(QStringLiteral("Erro ao excluir tag"), failure));
        // It may be gone though the answer was lost: the chips follow the clinic's tags read again.
        if (isOutcomeUnknown(failure)) {
            QCoro::Task<> reading = readTagsAgain();
            co_await std::move(reading);
        }
        co_return;
    }
    if (!self)
        co_return;
    m_removing.remove(id);
    // Removes by id, not by position, since the list may have changed during the request; if the
    // tag is already gone, nothing is removed.
    m_tags.removeIf([&id](const QJsonObject& held) { return socialTagId(held) == id; });
    rebuildChips();
}

QCoro::Task<> SocialTagManagerDialog::readTagsAgain()
{
    QPointer<SocialTagManagerDialog> self(this);
    try {
        QCoro::Task<JsonList> reading = readProvider(inboxApiProvider).getConversationTags();
        JsonList tags = co_await std::move(reading);
        if (!self)
            co_return;
        // Replaces the whole list with the service's, so a tag that was in fact deleted disappears
        // and one that wasn't stays.
        m_tags = std::move(tags);
        rebuildChips();
    } catch (...) {
        // The chips stay as they were; the inbox reads the tags again when the manager closes.
    }
}

QCoro::Task<> showSocialTagManager(QWidget* context, JsonList tags)
{
    auto* dialog = new SocialTagManagerDialog(context, std::move(tags));
    // Ends when the window closes and returns nothing: the changes are already with the service,
    // so a caller wanting the new list has to read it.
    co_await runAppDialog(dialog, SocialTagManagerDialog::dialogKey);
}

} // namespace oravela

#include "moc_social_tag_manager_dialog.cpp"
