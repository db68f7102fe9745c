// The built-ins that print: on a job of the script's own, which is their first argument, or a whole
// Gridform.

#include "objmgr/basic_types.h"
#include "print/print.h"
#include "rtfunc/builtins/gridform_arguments.h"
#include "rtfunc/windows/window_context.h"

#include <cmath>

namespace kv {
namespace {

// Turns script arguments into calls on the print library and turns what it answers back into
// script values. PrintOpen answers the job number that a script then hands to the job built-ins as
// argument 0, where job_of reads it. Some built-ins answer only success or failure, while those
// that measure or choose something pass the library's number on as it is. Print and PrintCancel
// pick between a job and a gridform by the count of arguments, and a gridform is asked by window
// message. Built-ins that differ only in the library call come from the templates.
constexpr int no_tab = -1;
constexpr int current_font = -1;
constexpr float tenths_a_line = 10;

PrpJobHandle job_of(const OtArgList& args)
{
    return PrpJobHandle{args.uint_value(0)};
}

// Reads four arguments in a row, so with first = 1 it takes 1 to 4 and the caller goes on at 5.
PrpRect rect_argument(const OtArgList& args, int first)
{
    return {args.int_value(first), args.int_value(first + 1), args.int_value(first + 2), args.int_value(first + 3)};
}

// None unless it is one of the run's own.
HWND active_window(OtArgList& args)
{
    // The stored handle is looked up among the run's entries on each call, so PrintOpen and
    // PrintSetup fail before they reach the library when it has no entry there.
    const HWND window = fn_context(args.run()).active_window;
    return fn_find_entry_by_hwnd(args.run(), window) ? window : HWND{};
}

// With the library call as a template argument, each instance has the plain signature that the
// table needs.
template <int (*act)(PrpJobHandle)>
OtValue job_action(OtArgList& args)
{
    return success_unless_negative(act(job_of(args)));
}

// Hands on the library's number unchanged, a negative one too, where job_action would reduce it to
// success or failure.
template <int (*measure)(PrpJobHandle)>
OtValue job_value(OtArgList& args)
{
    return int_result(measure(job_of(args)));
}

template <int (*draw)(PrpJobHandle, const PrpRect&, int)>
OtValue print_shape(OtArgList& args)
{
    return success_unless_negative(draw(job_of(args), rect_argument(args, 1), args.int_value(5)));
}

OtValue fn_print_open(OtArgList& args)
{
    const HWND owner = active_window(args);
    // The number answered here is the one job_of later wraps into a handle again.
    return owner ? int_result(PRP_STARTPRINT(owner, args.text(0)).value) : success_if(false);
}

OtValue fn_print_setup(OtArgList& args)
{
    const HWND owner = active_window(args);
    return success_if(owner && PRP_PRINTERSETUP(owner) >= 0);
}

OtValue fn_print_cancel(OtArgList& args)
{
    // Without a job number the request is for the gridform the built-in was called on, and no job
    // is touched.
    if (args.count() == 0)
        return gridform_command<GFM_CANCEL_PRINT>(args);
    // The broadcast names a class and no job, and goes out before the job itself is cancelled.
    fn_broadcast_class_message(args.run(), class_gridform, GFM_CANCEL_PRINT);
    return job_action<PRP_CANCELPRINT>(args);
}

OtValue fn_print_job_text(OtArgList& args)
{
    const PrpJobHandle job = job_of(args);
    // Job and text alone print a whole line: the text, then the line end. The second call is
    // skipped when the first fails.
    if (args.count() == 2)
        return success_if(PRP_PRINTSTRING(job, args.text(1)) >= 0 && PRP_PRINTSTRING(job, "\r\n") >= 0);
    // The type of argument 1 tells the two longer forms apart. (job, "a", 500) gives text = 1, no
    // tab before and 500 as the tab after; (job, 500, "a") gives text = 2, a tab before of 500
    // and, with no argument 3, no tab after.
    const int text = is_text_argument(args, 1) ? 1 : 2;
    const int tab_before = text == 2 ? args.int_value(1) : no_tab;
    return success_unless_negative(
        PRP_PRINTTEXT(job, tab_before, args.text(text), int_argument_or(args, text + 1, no_tab)));
}

// The request travels as a pointer, and both callers build it as a temporary. It lives only until
// this call returns, so the receiver must not keep the pointer.
OtValue fn_gridform_print(HWND window, const GfPrintRequest& request)
{
    return success_unless_negative(ask_gridform(window, GFM_PRINT, 0, to_lparam(&request)));
}

OtValue fn_print(OtArgList& args)
{
    if (args.count() > 1)
        return fn_print_job_text(args);
    return fn_gridform_print(
        fn_gridform_window(args.run(), args.object()), {.cancel_dialog = args.count() == 0 || args.boolean(0)});
}

OtValue fn_print_gridform(OtArgList& args)
{
    // Without a device context the gridform is not asked at all and the built-in fails.
    const HDC dc = PRP_GETDC(job_of(args));
    return dc ? fn_gridform_print(fn_gridform_window(args.run(), args.instance(1)), {job_of(args), dc})
              : success_if(false);
}

OtValue fn_print_text(OtArgList& args)
{
    return int_result(PRP_DRAWTEXT(
        job_of(args), args.text(1), args.int_value(2), args.int_value(3), int_argument_or(args, 4, current_font)));
}

// The family comes as a value of FontFamily, or already as the bits of a font description.
OtValue fn_print_define_font(OtArgList& args)
{
    const int family = args.int_value(6);
    // Values below FF_ROMAN, which is 16, are moved into the high four bits: 2 becomes 32, which
    // is FF_SWISS. From 16 on, the value passes unchanged.
    const int family_bits = family < FF_ROMAN ? family * FF_ROMAN : family;
    return success_unless_negative(PRP_DEFINEFONT(job_of(args), args.int_value(1), args.text(2), args.int_value(3),
        args.int_value(4), args.int_value(5), family_bits, args.boolean(7), args.boolean(8)));
}

OtValue fn_print_set_font(OtArgList& args)
{
    return int_result(PRP_SETFONT(job_of(args), args.int_value(1)));
}

OtValue fn_print_set_spacing(OtArgList& args)
{
    // The spacing goes over in whole tenths of a line, cut off and not rounded: 1.25 gives 12.5
    // and then 12.
    const std::int16_t tenths = OT_GET_INT_VALUE(OtValue::of_real(std::trunc(args.real_value(1) * tenths_a_line)));
    return success_unless_negative(PRP_SETLINESPACE(job_of(args), tenths));
}

OtValue fn_print_line(OtArgList& args)
{
    return success_unless_negative(PRP_DRAWLINE(job_of(args), {args.int_value(1), args.int_value(2)},
        {args.int_value(3), args.int_value(4)}, args.int_value(5)));
}

OtValue fn_print_round_rect(OtArgList& args)
{
    return success_unless_negative(PRP_DRAWROUNDRECT(
        job_of(args), rect_argument(args, 1), args.int_value(5), args.int_value(6), args.int_value(7)));
}

OtValue fn_print_bitmap(OtArgList& args)
{
    // The file name takes argument 1, so the rectangle starts at 2 here and not at 1 as for the
    // shapes.
    const PrpRect place = rect_argument(args, 2);
    return success_unless_negative(
        PRP_DRAWBITMAP(job_of(args), args.text(1), place.x, place.y, place.width, place.height));
}

OtValue fn_print_send(OtArgList& args)
{
    return success_unless_negative(PRP_SENDTOPRINTER(job_of(args), args.text(1), args.int_value(2)));
}

OtValue fn_print_width(OtArgList& args)
{
    return int_result(PRP_GETSTRINGWIDTH(job_of(args), args.text(1)));
}

constexpr BuiltinEntry entries[] = {
    {Builtin::Print, fn_print},
    {Builtin::PrintBitmap, fn_print_bitmap},
    {Builtin::PrintCancel, fn_print_cancel},
    {Builtin::PrintClose, job_action<PRP_ENDPRINT>},
    {Builtin::PrintDefineFont, fn_print_define_font},
    {Builtin::PrintGridform, fn_print_gridform},
    {Builtin::PrintLine, fn_print_line},
    {Builtin::PrintOpen, fn_print_open},
    {Builtin::PrintOval, print_shape<PRP_DRAWELLIPSE>},
    {Builtin::PrintPage, job_action<PRP_NEWPAGE>},
    {Builtin::PrintRect, print_shape<PRP_DRAWRECT>},
    {Builtin::PrintRoundRect, fn_print_round_rect},
    {Builtin::PrintSend, fn_print_send},
    {Builtin::PrintSetFont, fn_print_set_font},
    {Builtin::PrintSetSpacing, fn_print_set_spacing},
    {Builtin::PrintSetup, fn_print_setup},
    {Builtin::PrintText, fn_print_text},
    {Builtin::PrintWidth, fn_print_width},
    {Builtin::PrintX, job_value<PRP_PRINTX>},
    {Builtin::PrintY, job_value<PRP_PRINTY>},
};

} // namespace

BuiltinFamily print_builtins()
{
    return entries;
}

} // namespace kv
