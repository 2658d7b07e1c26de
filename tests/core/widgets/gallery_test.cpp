// Screenshots of the kit: the gallery page and the floating parts (dialogs, menus), to look at.

#include "kit_gallery.h"
#include "kit_test.h"

#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/payments/widgets/card_form_dialog.h"
#include "core/widgets/color/color_picker_dialog.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/color/hsv_color_dialog.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"

#include "screenshot.h"
#include "wait_for.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::grabToPng;
using oravela::tests::waitUntil;

class GalleryTest : public KitTest
{
protected:
    void expectShot(QWidget* widget, const QString& name)
    {
        const QString path = grabToPng(widget, name);
        EXPECT_TRUE(QFileInfo(path).size() > 0) << path.toStdString();
    }
};

TEST_F(GalleryTest, KitPage)
{
    resizeWindow(1500, 1100);
    QWidget* gallery = place(tests::buildKitGallery());
    QCoreApplication::processEvents();
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    expectShot(gallery, QStringLiteral("kit_gallery"));
    EXPECT_TRUE(gallery->grab().save(QStringLiteral("/tmp/kit_gallery.png")));

    readProvider(themeModeProvider).set(ThemeMode::dark);
    waitUntil([] { return false; }, std::chrono::milliseconds(300));
    expectShot(gallery, QStringLiteral("kit_gallery_dark"));
    EXPECT_TRUE(gallery->grab().save(QStringLiteral("/tmp/kit_gallery_dark.png")));
}

TEST_F(GalleryTest, FormDialogAndSearchMenu)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Novo procedimento"));
    dialog->fields()->addField(new QLineEdit(QStringLiteral("Limpeza de pele")));
    auto* price = new QLineEdit(QStringLiteral("R$\u00A0150,00"));
    dialog->fields()->addField(price);
    auto* select = new AppSelectField(QStringLiteral("Categoria"));
    QList<AppSelectOption> options;
    for (const char* label : {"Estética facial", "Estética corporal", "Odontologia", "Fisioterapia", "Nutrição",
                              "Psicologia", "Dermatologia", "Ortodontia", "Pediatria", "Acupuntura"})
        options.append(labeledValueOption(QString::fromUtf8(label), options.size()));
    select->setOptions(options);
    select->setValue(0);
    select->setManage(AppSelectManage{[] {}, true, QStringLiteral("Gerenciar categorias")});
    dialog->fields()->addFullWidthField(select);
    QPushButton* cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setProperty("variant", QStringLiteral("text"));
    QPushButton* save = new QPushButton(QStringLiteral("Salvar"));
    save->setProperty("variant", QStringLiteral("filled"));
    dialog->setActions({cancel, save});
    dialog->open();
    QCoreApplication::processEvents();
    expectShot(dialog, QStringLiteral("kit_form_dialog"));

    select->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = openDialog<AppSelectSearchMenu>()) != nullptr; }));
    menu->searchBox()->setText(QStringLiteral("estetica"));
    QCoreApplication::processEvents();
    expectShot(menu, QStringLiteral("kit_search_menu"));
    menu->reject();
    delete dialog;
}

TEST_F(GalleryTest, DialogsOfTheKit)
{
    const QList<AppChoiceOption> choices{
        {1, AppIconKind::arrowUp, QStringLiteral("Receita"), QStringLiteral("Plano de acompanhamento ou serviço avulso")},
        {2, AppIconKind::arrowDown, QStringLiteral("Despesa"), QStringLiteral("Conta a pagar da clínica")},
        {3, AppIconKind::calendar, QStringLiteral("Agendamento"), QStringLiteral("Horário na agenda")}};
    AppChoiceDialog choice(m_page, choices, QStringLiteral("O arquivo sai com os filtros que estão na tela."),
                           QStringLiteral("Exportar o cronograma"));
    choice.show();
    QCoreApplication::processEvents();
    expectShot(&choice, QStringLiteral("kit_choice_dialog"));

    CompactDateRangeDialog range(m_page, DateRange{QDate(2027, 3, 1), QDate(2027, 3, 31)}, {});
    range.show();
    range.endEdit()->setText(QStringLiteral("01/02/2027"));
    range.apply();
    QCoreApplication::processEvents();
    expectShot(&range, QStringLiteral("kit_date_range_dialog"));

    ColorPickerDialog swatches(m_page, QColor::fromRgba(0xFF1E88E5), QStringLiteral("Cor do texto"));
    swatches.show();
    QCoreApplication::processEvents();
    expectShot(&swatches, QStringLiteral("kit_color_swatches"));

    HsvColorDialog hsv(m_page, QStringLiteral("#B8884D"));
    hsv.show();
    QCoreApplication::processEvents();
    expectShot(&hsv, QStringLiteral("kit_color_hsv"));

    CardFormDialog card(m_page, [](QJsonObject) -> QCoro::Task<> { co_return; },
                        QStringLiteral("O cartão fica guardado com segurança pelo provedor de pagamentos."));
    card.show();
    card.save();
    QCoreApplication::processEvents();
    expectShot(&card, QStringLiteral("kit_card_dialog"));
}

TEST_F(GalleryTest, MultiChipMenu)
{
    auto* chip = place(new AppMultiChipSelect(QStringLiteral("Categoria")));
    QList<AppSelectOption> options;
    for (const char* label : {"Consultas", "Exames", "Procedimentos", "Retornos", "Cirurgias", "Vacinas",
                              "Teleconsultas", "Avaliações", "Sessões"}) {
        AppSelectOption option = labeledValueOption(QString::fromUtf8(label), options.size());
        if (options.size() % 3 == 0)
            option.color = QColor::fromRgba(0xFF5A7A9B);
        options.append(option);
    }
    chip->setOptions(options);
    chip->setSelectedValues({1, 4});
    chip->setManage(AppSelectManage{[] {}, true, QStringLiteral("Gerenciar categorias")});
    chip->toggleMenu();
    ASSERT_NE(chip->openPanel(), nullptr);
    QCoreApplication::processEvents();
    expectShot(chip->openPanel(), QStringLiteral("kit_multi_chip_menu"));
}
