/*
 * Takes the prompt's question and warning icons from the current style, at the size message boxes
 * use, and gives Cancel the focus last, so the dialog opens on the answer that overwrites nothing.
 */
#include "peda/project/CDlgImportPrompt.h"

#include <QStyle>

#include "ui_CDlgImportPrompt.h"

CDlgImportPrompt::CDlgImportPrompt(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CDlgImportPrompt>()) {
  m_ui->setupUi(this);
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  m_ui->icon291->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(size, size));
  const QPixmap warning = style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size);
  m_ui->icon268Warning->setPixmap(warning);
  m_ui->icon268Notice->setPixmap(warning);
  m_ui->IDCANCEL->setFocus();
}

CDlgImportPrompt::~CDlgImportPrompt() = default;
