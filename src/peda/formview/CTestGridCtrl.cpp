#include "peda/formview/CTestGridCtrl.h"

CTestGridCtrl::CTestGridCtrl(QWidget* parent) : CDataGrid(parent) { setObjectName(QStringLiteral("m_wndGrid")); }

// The rows belong to m_rs, which goes before the grid does.
CTestGridCtrl::~CTestGridCtrl() { ReleaseRows(); }
