/*
 * Asks the user for a tag in a dialog whose rows are rebuilt as the search text changes. Each row
 * carries either a tag or a name to create, and the chosen row's data closes the dialog as its
 * answer. The coroutine waiting on the dialog then tells the two apart by the type of that answer
 * and returns the matching alternative.
 */
#include "features/whatsapp/widgets/whatsapp_tag_picker.h"

#include "core/utils/color_text.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/whatsapp/models/whatsapp_tag_rules.h"
#include "features/whatsapp/widgets/whatsapp_color_dot.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

// A row sets just one of these two roles, and which one is set marks its kind.
constexpr int whatsAppTagRole = Qt::UserRole + 1;
constexpr int whatsAppCreateRole = Qt::UserRole + 2;

// Draws what whatsAppTagPickerRows() decides for the typed text, then fits the list's height. It
// runs once with an empty text before the dialog shows and again on each edit.
void fillWhatsAppTagRows(QListWidget* list, QLabel* hint, const JsonList& available, const QString& typed)
{
    const WhatsAppTagPickerRows rows = whatsAppTagPickerRows(available, typed);
    list->clear();
    if (rows.create) {
        auto* item = new QListWidgetItem(QIcon(iconPixmap(u"add", QColor(0x55, 0x55, 0x55), 18)),
            QStringLiteral("Criar \"%1\"").arg(*rows.create), list);
        // The bare name is stored, because the row's label wraps it in "Criar" and quotes.
        item->setData(whatsAppCreateRole, *rows.create);
    }
    for (const QJsonObject& tag : rows.matches) {
        auto* item = new QListWidgetItem(QIcon(whatsAppColorDot(parseHexColor(readOptionalText(tag, u"color")), 10)),
            tag.value(u"name").toString(), list);
        // Stored as a variant map, so that the answer's type differs from the string of a name to
        // create.
        item->setData(whatsAppTagRole, tag.toVariantMap());
    }
    hint->setVisible(rows.showHint);
    // The list is as tall as its rows (a long one scrolls past a third of the screen's height).
    int height = 2 * list->frameWidth();
    for (int row = 0; row < list->count(); ++row)
        height += list->sizeHintForRow(row);
    const int most = list->screen() ? list->screen()->availableGeometry().height() / 3 : 320;
    // With 900 px available the cap is 300, so rows needing 450 scroll and rows needing 90 get 90.
    // The cap never falls under 120: a 300 px screen would give 100 and gets 120. Without a screen
    // it is 320.
    list->setFixedHeight(std::min(height, std::max(most, 120)));
    list->setVisible(list->count() > 0);
}

} // namespace

QCoro::Task<std::optional<WhatsAppTagChoice>> pickWhatsAppTag(QWidget* context, JsonList available)
{
    auto* dialog = new AppFormDialog(
        context, QStringLiteral("Pôr etiqueta"), FormDialogSizing { .requestedWidth = 320, .heightFraction = 0.6 });
    dialog->setObjectName(QStringLiteral("whatsAppTagPicker"));
    dialog->fields()->setTwoColumns(false);
    auto* search = new QLineEdit;
    search->setObjectName(QStringLiteral("whatsAppTagSearch"));
    search->setPlaceholderText(QStringLiteral("Buscar ou criar etiqueta"));
    ignoreForUnsavedChanges(search);
    dialog->fields()->addFullWidthField(search);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("whatsAppTagList"));
    list->setFrameShape(QFrame::NoFrame);
    dialog->fields()->addFullWidthField(list);
    auto* hint = new QLabel(QStringLiteral("Nenhuma etiqueta cadastrada. Digite o nome para criar."));
    hint->setWordWrap(true);
    hint->setProperty("textRole", QStringLiteral("muted"));
    dialog->fields()->addFullWidthField(hint);
    fillWhatsAppTagRows(list, hint, available, QString());
    // The tags are captured by value, so the slot does not lean on the coroutine's own parameter.
    // The list as context drops the connection when the list goes.
    QObject::connect(search, &QLineEdit::textChanged, list,
        [list, hint, available](const QString& text) { fillWhatsAppTagRows(list, hint, available, text); });
    // Enter on a row chooses it as a click does.
    QObject::connect(list, &QListWidget::itemActivated, dialog, [dialog](QListWidgetItem* item) {
        const QVariant create = item->data(whatsAppCreateRole);
        // An unset role reads back as an invalid QVariant, which is how a tag row is recognised.
        dialog->closeWith(create.isValid() ? create : item->data(whatsAppTagRole));
    });
    QObject::connect(list, &QListWidget::itemClicked, list, &QListWidget::itemActivated);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ cancel });
    // Waits for the event loop, so the focus is set after the dialog has started to run; the timer
    // is dropped if the field is gone by then.
    QTimer::singleShot(0, search, [search] { search->setFocus(Qt::OtherFocusReason); });
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, whatsAppTagPickerKey);
    const std::optional<QVariant> answer = co_await std::move(asking);
    // No answer and an invalid one both count as a cancelled pick.
    if (!answer || !answer->isValid())
        co_return std::nullopt;
    // Only a "Criar" row answers with a string; what remains is a tag's map.
    if (answer->typeId() == QMetaType::QString)
        co_return WhatsAppTagChoice(answer->toString());
    co_return WhatsAppTagChoice(QJsonObject::fromVariantMap(answer->toMap()));
}

} // namespace oravela
