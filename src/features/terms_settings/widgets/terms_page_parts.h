#pragma once

#include <QString>

#include <utility>

class QProgressBar;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace oravela {

// The faces of a terms sub-tab: a spinner on the first load, the failed read with its retry, the form.
enum TermsPage { termsLoadingPage, termsErrorPage, termsFormPage };

// Adds the spinner page of the first load.
void addTermsLoadingPage(QStackedWidget* pages);

// A scrolling form with the page margins under a thin progress bar shown while saving: the page to add, its
// bar and the column to fill.
struct TermsFormPage
{
    QWidget* page;
    QProgressBar* progress;
    QVBoxLayout* column;
};
TermsFormPage makeTermsFormPage(QWidget* parent);

// A card with its optional title, an optional muted subtitle and then the rows given to the returned column.
std::pair<QWidget*, QVBoxLayout*> makeTermsSectionCard(const QString& title, const QString& subtitle);

} // namespace oravela
