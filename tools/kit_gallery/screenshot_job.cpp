/*
 * Takes a shown gallery window through its light and dark themes, then opens the form dialog, its
 * search menu, the other dialogs and the multi-chip menu over it, and saves a PNG of each.
 * writeScreenshots() runs these steps one after another as coroutines that share one Shots, which
 * holds the folder and the failure count. A step shows its widget, awaits settle() and then grabs
 * it, so the picture has the finished state. The waits let the event loop run, so the window can
 * be closed between steps and is watched with a QPointer.
 */
#include "screenshot_job.h"

#include "core/widgets/color/color_picker_dialog.h"
#include "core/widgets/color/hsv_color_dialog.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/patients/widgets/patient_search_dialog.h"
#include "features/payments/card_form_dialog.h"

#include "gallery_window.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace oravela::gallery {

namespace {

using namespace std::chrono_literals;

// Writes one PNG; counts the files that could not be written.
class Shots
{
public:
    // The result of mkpath() is not looked at here: when the folder cannot be made, the saves into
    // it fail and take() counts them.
    explicit Shots(QString folder)
        : m_folder(std::move(folder))
    {
        QDir().mkpath(m_folder);
    }

    // A null widget counts as a failure, so callers may pass the result of a lookup (an open menu,
    // a named child) without checking it first.
    void take(QWidget* widget, const QString& name)
    {
        const QString path = QDir(m_folder).filePath(name + QStringLiteral(".png"));
        if (!widget || !widget->grab().save(path)) {
            qWarning("Could not write %s", qUtf8Printable(path));
            ++m_failures;
        }
    }

    int failures() const { return m_failures; }

private:
    QString m_folder;
    int m_failures = 0;
};

// Lets animations (highlights sliding, menus fading in) reach their end before a picture is taken, then
// delivers what the last timers posted (widgets shown, layouts asked again), which a slow theme switch can
// leave queued behind the wait.
QCoro::Task<> settle()
{
    co_await QCoro::sleepFor(300ms);
    QCoreApplication::sendPostedEvents();
}

// Answers the first visible top-level widget of type T, or null. Hidden ones are passed over,
// since a closed menu can still exist until it is deleted.
template <typename T> T* openTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
            return found;
    }
    return nullptr;
}

QList<AppSelectOption> categories()
{
    QList<AppSelectOption> options;
    // The list's size before the append numbers the option: "Estética facial" gets 0 and
    // "Acupuntura" gets 9.
    for (const char* label : { "Estética facial", "Estética corporal", "Odontologia", "Fisioterapia", "Nutrição",
             "Psicologia", "Dermatologia", "Ortodontia", "Pediatria", "Acupuntura" })
        options.append(labeledValueOption(QString::fromUtf8(label), options.size()));
    return options;
}

QCoro::Task<> formDialogAndSearchMenu(QWidget* context, Shots* shots)
{
    // The dialog deletes itself on close, and that can happen during a wait, so it is held by a
    // QPointer and tested after the waits.
    const QPointer<AppFormDialog> dialog = new AppFormDialog(context, QStringLiteral("Novo procedimento"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->fields()->addField(new QLineEdit(QStringLiteral("Limpeza de pele")));
    // The no-break space keeps the currency sign and the amount on one line.
    dialog->fields()->addField(new QLineEdit(QStringLiteral("R$\u00A0150,00")));
    auto* select = new AppSelectField(QStringLiteral("Categoria"));
    select->setOptions(categories());
    select->setValue(0);
    select->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar categorias") });
    dialog->fields()->addFullWidthField(select);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    save->setProperty("variant", QStringLiteral("filled"));
    dialog->setActions({ cancel, save });
    dialog->open();
    co_await settle();
    shots->take(dialog, QStringLiteral("kit_form_dialog"));
    // `select` is a plain pointer to a field inside the dialog, so it must not be used once the
    // dialog is gone.
    if (!dialog)
        co_return;

    select->open();
    co_await settle();
    auto* menu = openTopLevel<AppSelectSearchMenu>();
    if (menu) {
        // Typed without the accent that the "Estética" labels carry.
        menu->searchBox()->setText(QStringLiteral("estetica"));
        co_await settle();
    }
    // The menu may have closed during the wait: look for it again.
    menu = openTopLevel<AppSelectSearchMenu>();
    shots->take(menu, QStringLiteral("kit_search_menu"));
    if (menu)
        menu->reject();
    if (dialog)
        dialog->close();
}

// The dialogs live in the coroutine's frame, so they outlast the waits. They are opened with
// show(), not exec(), which would block here before the picture is taken. Closing one before
// showing the next keeps them from piling up on the window.
QCoro::Task<> kitDialogs(QWidget* context, Shots* shots)
{
    const QList<AppChoiceOption> choices { { 1, AppIconKind::arrowUp, QStringLiteral("Receita"),
                                               QStringLiteral("Plano de acompanhamento ou serviço avulso") },
        { 2, AppIconKind::arrowDown, QStringLiteral("Despesa"), QStringLiteral("Conta a pagar da clínica") },
        { 3, AppIconKind::calendar, QStringLiteral("Agendamento"), QStringLiteral("Horário na agenda") } };
    AppChoiceDialog choice(context, choices, QStringLiteral("O arquivo sai com os filtros que estão na tela."),
        QStringLiteral("Exportar o cronograma"));
    choice.show();
    co_await settle();
    shots->take(&choice, QStringLiteral("kit_choice_dialog"));
    choice.close();

    CompactDateRangeDialog range(context, DateRange { QDate(2027, 3, 1), QDate(2027, 3, 31) }, {});
    range.show();
    // An end before the start shows the dialog's error line.
    range.endEdit()->setText(QStringLiteral("01/02/2027"));
    // 01/02/2027 lies before the range's start, 1 March 2027.
    range.apply();
    co_await settle();
    shots->take(&range, QStringLiteral("kit_date_range_dialog"));
    range.close();

    ColorPickerDialog swatches(context, QColor::fromRgba(0xFF1E88E5), QStringLiteral("Cor do texto"));
    swatches.show();
    co_await settle();
    shots->take(&swatches, QStringLiteral("kit_color_swatches"));
    swatches.close();

    HsvColorDialog hsv(context, QStringLiteral("#B8884D"));
    hsv.show();
    co_await settle();
    shots->take(&hsv, QStringLiteral("kit_color_hsv"));
    hsv.close();

    CardFormDialog card(
        context, [](QJsonObject) -> QCoro::Task<> { co_return; },
        QStringLiteral("O cartão fica guardado com segurança pelo provedor de pagamentos."));
    card.show();
    // Saving the empty form shows every field's message.
    card.save();
    co_await settle();
    shots->take(&card, QStringLiteral("kit_card_dialog"));
    card.close();

    // Before anything is typed: the latest registered patients.
    PatientSearchDialog patients(context, false);
    patients.show();
    co_await settle();
    shots->take(&patients, QStringLiteral("kit_patient_search"));
    patients.close();
}

QCoro::Task<> multiChipMenu(QWidget* context, Shots* shots)
{
    AppMultiChipSelect chip(QStringLiteral("Categoria"), context);
    chip.move(24, 24);
    chip.show();
    QList<AppSelectOption> options;
    for (const char* label : { "Consultas", "Exames", "Procedimentos", "Retornos", "Cirurgias", "Vacinas",
             "Teleconsultas", "Avaliações", "Sessões" }) {
        AppSelectOption option = labeledValueOption(QString::fromUtf8(label), options.size());
        // Colours the options at 0, 3 and 6 (Consultas, Retornos, Teleconsultas), so the menu
        // shows rows with and without a colour.
        if (options.size() % 3 == 0)
            option.color = QColor::fromRgba(0xFF5A7A9B);
        options.append(option);
    }
    chip.setOptions(options);
    chip.setSelectedValues({ 1, 4 });
    chip.setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar categorias") });
    chip.toggleMenu();
    co_await settle();
    shots->take(chip.openPanel(), QStringLiteral("kit_multi_chip_menu"));
    // The panel may have closed during the wait; toggling then would open it again.
    if (chip.openPanel())
        chip.toggleMenu();
}

QCoro::Task<> galleryInBothThemes(GalleryWindow* window, Shots* shots)
{
    window->setDark(false);
    co_await settle();
    shots->take(window->gallery(), QStringLiteral("kit_gallery"));
    shots->take(
        window->gallery()->findChild<QWidget*>(QStringLiteral("richTextGallery")), QStringLiteral("kit_rich_text"));
    window->setDark(true);
    co_await settle();
    shots->take(window->gallery(), QStringLiteral("kit_gallery_dark"));
    shots->take(window->gallery()->findChild<QWidget*>(QStringLiteral("richTextGallery")),
        QStringLiteral("kit_rich_text_dark"));
    // Back to light, so the dialogs and menus that follow are taken in that theme.
    window->setDark(false);
    co_await settle();
}

} // namespace

// `folder` is taken by value because the coroutine outlives the caller's expression.
QCoro::Task<int> writeScreenshots(GalleryWindow* window, QString folder)
{
    Shots shots(std::move(folder));
    const QPointer<GalleryWindow> alive(window);
    co_await galleryInBothThemes(window, &shots);
    if (alive)
        co_await formDialogAndSearchMenu(window, &shots);
    if (alive)
        co_await kitDialogs(window, &shots);
    if (alive)
        co_await multiChipMenu(window, &shots);
    // A window closed midway adds one failure: even with no failed save the answer is 1, so a run
    // with missing pictures does not pass for a complete one.
    co_return shots.failures() + (alive ? 0 : 1);
}

} // namespace oravela::gallery
