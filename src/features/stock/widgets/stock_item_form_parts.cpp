/*
 * Builds the single inputs, frames and option lists that the stock item form is put together from.
 * The functions share no state: each returns a new widget or list, and the widgets come without a
 * parent unless one is passed in, so the caller must place them in a layout or frame that takes
 * ownership. The info action is the one piece that is looked up again later, by its object name,
 * so addStockFieldInfo has to run before setStockFieldInfo has any effect. The select lists open
 * with an entry whose value is a null QVariant, which stands for no choice.
 */
#include "features/stock/widgets/stock_item_form_parts.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/stock/stock_input_formatters.h"
#include "features/stock/stock_item_record.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace oravela {

namespace {

// Set as the object name of the info action, so that setStockFieldInfo can tell it from other
// actions of the same field.
const char* const stockInfoProperty = "stockFieldInfo";

// Returns the edit itself when there is no suffix and a new holder otherwise, so the result may be
// one level above the edit. stockFieldFrameOf climbs the parents for this reason.
QWidget* stockSuffixed(QLineEdit* edit, const QString& suffix)
{
    if (suffix.isEmpty())
        return edit;
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    edit->setParent(holder);
    row->addWidget(edit, 1);
    auto* label = new QLabel(suffix, holder);
    label->setProperty("textRole", QStringLiteral("muted"));
    row->addWidget(label);
    return holder;
}

} // namespace

QLabel* stockTextLabel(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without this, QLabel guesses the format, and a name that looks like HTML would be shown as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QLineEdit* stockFormEdit(const QString& objectName, const QString& text, const QString& hint)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    return edit;
}

AppFieldFrame* stockQuantityFrame(const QString& label, QLineEdit* edit, const QString& suffix)
{
    installInputFormatter(edit, stockQuantityInputFormatter());
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return new AppFieldFrame(label, stockSuffixed(edit, suffix));
}

QLineEdit* stockMoneyEdit(const QString& objectName, const QString& text)
{
    // Created empty on purpose: the starting text goes in through setMaskedText once the formatter
    // is installed.
    QLineEdit* edit = stockFormEdit(objectName, {}, {});
    // The kit's money field: typed as cents ("21900" is R$ 219,00); a stored cost of more decimals shows whole.
    installInputFormatter(edit, AppMasks::currency());
    setMaskedText(edit, text);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return edit;
}

AppFieldFrame* stockFieldFrameOf(QWidget* input)
{
    // Starts at the input itself and climbs until a frame is found or the parents run out, so it
    // works only once the input has been put in its frame.
    for (QWidget* widget = input; widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<AppFieldFrame*>(widget))
            return frame;
    }
    return nullptr;
}

AppFieldFrame* stockFormFrame(const QString& label, QWidget* input, const QString& help)
{
    auto* frame = new AppFieldFrame(label, input);
    if (!help.isEmpty())
        frame->setHelperText(help, 4);
    return frame;
}

void addStockFieldInfo(QLineEdit* edit, const QString& text)
{
    QAction* info = edit->addAction(themedStockIcon(u"info"), QLineEdit::TrailingPosition);
    info->setObjectName(QLatin1String(stockInfoProperty));
    // The tooltip text is read from the action at each press, so a text replaced later is the one
    // shown. The edit owns the action and is also the connection's context, so the captured
    // pointers last as long as the connection. For an edit 200 wide and 36 high the tooltip is
    // placed at (184, 36), under the icon.
    QObject::connect(info, &QAction::triggered, edit, [edit, info] {
        QToolTip::showText(edit->mapToGlobal(QPoint(edit->width() - 16, edit->height())), info->toolTip(), edit);
    });
    setStockFieldInfo(edit, text);
}

void setStockFieldInfo(QLineEdit* edit, const QString& text)
{
    // A field that never got an info action is left as it is.
    for (QAction* action : edit->actions()) {
        if (action->objectName() == QLatin1String(stockInfoProperty)) {
            action->setToolTip(text);
            action->setText(text);
            action->setVisible(!text.isEmpty());
        }
    }
}

QIcon themedStockIcon(QStringView name) { return themedIcon(name, appColors().inkMuted); }

// The returned widget is the frame; the object name and the click belong to the box inside it.
// `open` is copied into the connection and called unchecked, so it must hold a function.
QWidget* stockSuppliersButton(const QString& preferred, std::function<void()> open)
{
    auto* box = new AppFieldBox;
    box->setObjectName(QStringLiteral("stockItemSuppliers"));
    box->setPlaceholder(QStringLiteral("Ver lista de fornecedores"));
    // A name made only of spaces becomes empty here, which counts as no favourite.
    box->setValueText(preferred.trimmed());
    auto* icon = new QLabel;
    icon->setPixmap(themedStockIcon(u"open_in_new").pixmap(18, 18));
    box->setTrailing(icon);
    QObject::connect(box, &AppFieldBox::clicked, box, [open] { open(); });
    return new AppFieldFrame(QStringLiteral("Fornecedores"), box);
}

QList<AppSelectOption> stockStrictOptions(const QStringList& names, const QString& current)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Selecione"), QVariant()) };
    for (const QString& name : names)
        options.append(labeledValueOption(name, name));
    // Keeps a stored value selectable after it has left the list: names A and B with current C
    // give Selecione, A, B, C. The comparison is exact, so a difference in case adds a second
    // entry.
    if (!current.isEmpty() && !names.contains(current))
        options.append(labeledValueOption(current, current));
    return options;
}

QStringList stockCategoryNames(const JsonList& categories)
{
    QStringList names;
    for (const QJsonObject& category : categories) {
        const QString name = category.value(u"name").toString();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

QList<AppSelectOption> stockUnitOptions(const JsonList& units, const QString& current)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Selecione"), QVariant()) };
    QStringList listed;
    for (const QJsonObject& unit : units) {
        const QString abbreviation = unit.value(u"abbreviation").toString();
        // The abbreviation is the option's value, so a unit without one could not be told from an
        // empty choice.
        if (abbreviation.isEmpty())
            continue;
        const QString name = stockUnitFullName(units, abbreviation);
        listed.append(abbreviation);
        options.append(labeledValueOption(
            name == abbreviation ? abbreviation : name + QStringLiteral(" (") + abbreviation + u')', abbreviation));
    }
    // `listed` holds abbreviations, so `current` must be one too; a full name would be added as an
    // entry of its own.
    if (!current.isEmpty() && !listed.contains(current))
        options.append(labeledValueOption(current, current));
    return options;
}

QList<AppSelectOption> stockIdNameOptions(const JsonList& records)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("—"), QVariant()) };
    for (const QJsonObject& record : records)
        options.append(labeledValueOption(record.value(u"name").toString(), stockItemId(record)));
    return options;
}

} // namespace oravela
