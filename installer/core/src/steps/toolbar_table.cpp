#include "toolbar_table.h"

namespace moravel {

// Group 0: the small command bars (old style "16, 15"); group 1: the wide modelling and machining
// bars (old style "48, 15"). Keys are chosen so that none contains another, letter case ignored:
// a row is then only ever satisfied by its own line.
const ToolbarRow ToolbarTable[] = {
    {"FileCommand", "FileCommand.bmp", "FileCommand_New.bmp", 0},
    {"EditCommand", "EditCommand.bmp", "EditCommand_New.bmp", 0},
    {"ViewOrient", "ViewOrient.bmp", "ViewOrient_New.bmp", 0},
    {"ZoomPan", "ZoomPan.bmp", "ZoomPan_New.bmp", 0},
    {"SnapMode", "SnapMode.bmp", "SnapMode_New.bmp", 0},
    {"LayerSelect", "LayerSelect.bmp", "LayerSelect_New.bmp", 0},
    {"CoordinateSystem", "CSys.bmp", "CSys_New.bmp", 0},
    {"Curve", "Curve.bmp", "Curve_New.bmp", 1},
    {"Dimension", "Dimension.bmp", "Dimension_New.bmp", 1},
    {"Annotation", "Annotation.bmp", "Annotation_New.bmp", 1},
    {"SolidModel", "SolidModel.bmp", "SolidModel_New.bmp", 1},
    {"SurfaceModel", "SurfaceModel.bmp", "SurfaceModel_New.bmp", 1},
    {"Transform", "Transform.bmp", "Transform_New.bmp", 1},
    {"Hatching", "Hatching.bmp", "Hatching_New.bmp", 1},
    {"Drilling", "Drilling.bmp", "Drilling_New.bmp", 1},
    {"Pocketing", "Pocketing.bmp", "Pocketing_New.bmp", 1},
    {"Contouring", "Contouring.bmp", "Contouring_New.bmp", 1},
    {"Facing", "Facing.bmp", "Facing_New.bmp", 1},
    {"Roughing", "Roughing.bmp", "Roughing_New.bmp", 1},
    {"Finishing", "Finishing.bmp", "Finishing_New.bmp", 1},
    {"Engraving", "Engraving.bmp", "Engraving_New.bmp", 1},
    {"chamfer", "Chamfer.bmp", "Chamfer_New.bmp", 1},
    {"threadmill", "ThreadMill.bmp", "ThreadMill_New.bmp", 1},
    {"ToolLibrary", "ToolLibrary.bmp", "ToolLibrary_New.bmp", 1},
    {"ToolpathEdit", "ToolpathEdit.bmp", "ToolpathEdit_New.bmp", 1},
    {"ToolpathVerify", "ToolpathVerify.bmp", "ToolpathVerify_New.bmp", 1},
    {"PostProcess", "PostProcess.bmp", "PostProcess_New.bmp", 1},
    {"StockSetup", "StockSetup.bmp", "StockSetup_New.bmp", 1},
    {"MachineSim", "MachineSim.bmp", "MachineSim_New.bmp", 1},
    {"NcEditor", "NcEditor.bmp", "NcEditor_New.bmp", 1},
    {"WorkOffset", "WorkOffset.bmp", "WorkOffset_New.bmp", 1},
    {"probing", "Probing.bmp", "Probing_New.bmp", 1},
    {"", "", "", -1},
};

}  // namespace moravel
