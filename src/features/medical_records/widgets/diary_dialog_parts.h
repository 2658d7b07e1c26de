#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace oravela {

// A diary dialog reads what it shows once, when it is first shown.
class DiaryDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using AppFormDialog::AppFormDialog;

protected:
    void showEvent(QShowEvent* event) override;
    virtual QCoro::Task<> load() = 0;
    // "Fechar" and the dialog's main button.
    void setCloseAnd(QPushButton* main);
    // "Fechar", then the given buttons in order.
    void setCloseAnd(QList<QPushButton*> others);

private:
    bool m_started = false;
};

// The body of the diary's dialogs: a spinner (page 0), a centred message (page 1, for a failed load or an
// empty list) and the pages the dialog adds after them, as high as `wanted` or as the window allows, so the
// title and the buttons stay on screen without scrolling.
struct DiaryDialogBody
{
    QStackedWidget* pages = nullptr;
    QLabel* message = nullptr;
};
DiaryDialogBody makeDiaryDialogBody(QWidget* context, QWidget* parent, int wanted);

// Awaits one of several reads asked side by side: the list, or an empty one after a failure, the first of
// which `failure` keeps. Every read is awaited, so none is left running when an earlier one failed.
QCoro::Task<JsonList> settledList(QCoro::Task<JsonList> read, std::shared_ptr<std::exception_ptr> failure);

// The filled "Enviar" with its send icon.
QPushButton* makeDiarySendButton(QWidget* parent);
// While sending, a small turning arc takes the place of the send button's icon.
void showDiarySending(QPushButton* send, bool sending);

} // namespace oravela
