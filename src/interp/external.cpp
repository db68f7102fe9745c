// External functions are C functions of shared libraries, called through libffi.
//
// Numbers keep their widths (an int is an int16_t), except that a real or decimal passed by value or
// returned is a double. Strings, blobs, dates, arrays and structures are always passed as pointers.
#include "interp/external.h"

#include "interp/arg_list.h"
#include "interp/errors.h"
#include "interp/native_data.h"
#include "interp/runtime.h"
#include "objmgr/basic_types.h"
#include "objmgr/context.h"
#include "platform/kernel/module.h"

#include <ffi.h>

namespace kv {
namespace {

// Null for a type that cannot be passed or returned.
ffi_type* native_type(ObTypeWord type)
{
    switch (type) {
    case type_int:
    case type_boolean:
    case type_char:
        return &ffi_type_sint16;
    case type_uint:
        return &ffi_type_uint16;
    case type_long:
        return &ffi_type_sint32;
    case type_ulong:
        return &ffi_type_uint32;
    case type_real:
    case type_double:
    case type_decimal:
        return &ffi_type_double;
    case type_string:
    case type_blob:
    case type_date:
    case type_time:
    case type_datetime:
        return &ffi_type_pointer;
    default:
        return nullptr;
    }
}

// Room for any argument or result. A narrow integer is its low bytes.
union NativeWord {
    std::int64_t integer;
    double number;
    void* pointer;
};

class NativeCall {
public:
    NativeCall(const ObFuncEntry& function, OtArgList& args)
        : function_(function)
        , args_(args)
    {
    }

    // False when an argument's type cannot be passed.
    bool marshal();
    std::optional<NativeWord> invoke(void* procedure, ffi_type* result_type);
    void write_back();

private:
    struct Reference {
        int argument;
        OtNativeData* data;
    };

    std::size_t fixed_count() const;
    bool add_reference(int index);
    bool add_value(OtValue value, bool promoted);
    OtValue as_declared(int index, const ObFuncArg& declared) const;

    const ObFuncEntry& function_;
    OtArgList& args_;
    std::vector<ffi_type*> types_;
    std::vector<NativeWord> words_;
    std::deque<OtValue> copies_;
    std::deque<OtNativeData> data_;
    std::vector<Reference> references_;
};

std::size_t NativeCall::fixed_count() const
{
    const std::vector<ObFuncArg>& declared = function_.arguments;
    const bool has_list = !declared.empty() && declared.back().pass_mode == ObArgPassMode::VariableList;
    return declared.size() - (has_list ? 1 : 0);
}

bool NativeCall::marshal()
{
    for (int index = 0; index < args_.count(); ++index) {
        const auto position = static_cast<std::size_t>(index);
        const ObFuncArg* declared = position < fixed_count() ? &function_.arguments[position] : nullptr;
        const bool added = declared && declared->pass_mode == ObArgPassMode::Reference
            ? add_reference(index)
            : add_value(declared ? as_declared(index, *declared) : args_.value(index), declared == nullptr);
        if (!added)
            return false;
    }
    return true;
}

OtValue NativeCall::as_declared(int index, const ObFuncArg& declared) const
{
    if (is_class_type(declared.type))
        return args_.value(index);
    if (!native_type(declared.type))
        return {};
    OtValue converted = OtValue::null(declared.type);
    converted.set_null(false);
    if (declared.array)
        converted = OtValue::of_array({*declared.array, std::move(converted)});
    OT_SET_LVALUE(args_.context(), converted, args_.value(index));
    return converted;
}

bool NativeCall::add_reference(int index)
{
    OtValue* variable = ot_resolve_lvalue(args_.context(), args_.place(index));
    if (!variable || !(variable->is_array() || variable->is_structure() || native_type(variable->type)))
        return false;
    OtNativeData& data = data_.emplace_back(args_.context(), *variable);
    references_.push_back({index, &data});
    types_.push_back(&ffi_type_pointer);
    words_.push_back({.pointer = data.address()});
    return true;
}

// In a variable argument list C widens the narrow integers.
bool NativeCall::add_value(OtValue value, bool promoted)
{
    const bool is_aggregate = value.is_array() || value.is_structure();
    ffi_type* type = is_aggregate ? &ffi_type_pointer : native_type(value.type);
    if (!type)
        return false;
    types_.push_back(promoted && type->size < ffi_type_sint.size ? &ffi_type_sint : type);

    if (type == &ffi_type_double)
        words_.push_back({.number = OT_GET_DOUBLE_VALUE(value)});
    else if (type != &ffi_type_pointer)
        words_.push_back({.integer = OT_GET_LONG_VALUE(value)});
    else if (value.is_null())
        words_.push_back({.pointer = nullptr});
    else
        words_.push_back(
            {.pointer = data_.emplace_back(args_.context(), copies_.emplace_back(std::move(value))).address()});
    return true;
}

std::optional<NativeWord> NativeCall::invoke(void* procedure, ffi_type* result_type)
{
    const auto total = static_cast<unsigned>(types_.size());
    const auto fixed = static_cast<unsigned>(fixed_count());
    ffi_cif description;
    const ffi_status status = fixed < function_.arguments.size() && fixed <= total
        ? ffi_prep_cif_var(&description, FFI_DEFAULT_ABI, fixed, total, result_type, types_.data())
        : ffi_prep_cif(&description, FFI_DEFAULT_ABI, total, result_type, types_.data());
    if (status != FFI_OK)
        return std::nullopt;

    std::vector<void*> addresses;
    for (NativeWord& word : words_)
        addresses.push_back(&word);
    NativeWord result{};
    ffi_call(&description, reinterpret_cast<void (*)()>(procedure), &result, addresses.data());
    return result;
}

// Windows hear of it only when all is written, since they may run scripts.
void NativeCall::write_back()
{
    std::vector<int> changed;
    for (const Reference& reference : references_) {
        if (reference.data->write_back())
            changed.push_back(reference.argument);
    }
    for (const int argument : changed)
        ot_notify_field_update(args_.context(), args_.place(argument));
}

// Nothing for a blob, whose length a pointer does not tell.
std::optional<OtValue> ot_convert_dll_return(ObTypeWord type, const NativeWord& result)
{
    switch (type) {
    case type_void:
        return OtValue();
    case type_boolean:
        return OtValue::of_boolean(static_cast<std::int16_t>(result.integer) != 0);
    case type_char:
        return OtValue::of_char(static_cast<char>(result.integer));
    case type_real:
    case type_double:
    case type_decimal:
        return ot_convert_for_assign(type, OtValue::of_double(result.number));
    case type_string:
        return OtValue::of_string(result.pointer ? static_cast<const char*>(result.pointer) : "");
    case type_blob:
        return std::nullopt;
    case type_date:
    case type_time:
    case type_datetime: {
        ShrDateTime moment;
        if (result.pointer)
            std::memcpy(static_cast<void*>(&moment), result.pointer, date_time_stored_size);
        OtValue value;
        value.become(type, moment, result.pointer == nullptr);
        return value;
    }
    default:
        return ot_convert_for_assign(type, OtValue::of_long(static_cast<std::int32_t>(result.integer)));
    }
}

bool fail(RtContext& run, RtError error, std::string_view name)
{
    RT_FORMATTED_ERROR(run, error, {name});
    return false;
}

} // namespace

OtLoadedLibraries::~OtLoadedLibraries()
{
    for (const auto& [name, library] : libraries_)
        FreeLibrary(library.module);
}

bool OtLoadedLibraries::load(const std::string& library)
{
    if (libraries_.contains(library))
        return true;
    const HINSTANCE module = load_external_library(library);
    return module && libraries_.try_emplace(library, Library{module}).second;
}

void* OtLoadedLibraries::find(const std::string& library, const std::string& function)
{
    Library& loaded = libraries_.at(library);
    void*& address = loaded.functions[function];
    if (!address)
        address = GetProcAddress(loaded.module, function);
    return address;
}

bool ot_call_external(const ObFuncEntry& function, OtArgList& args)
{
    RtContext& run = args.run();
    if (!run.loaded_libraries)
        run.loaded_libraries = std::make_unique<OtLoadedLibraries>();
    if (!run.loaded_libraries->load(function.library))
        return fail(run, RtError::DllOpen, function.library);
    void* procedure = run.loaded_libraries->find(function.library, function.name);
    if (!procedure)
        return fail(run, RtError::DllCall, function.name);

    NativeCall call(function, args);
    ffi_type* result_type = function.return_type == type_void ? &ffi_type_void : native_type(function.return_type);
    if (!call.marshal() || !result_type)
        return fail(run, RtError::DllArgumentType, function.name);
    const std::optional<NativeWord> result = call.invoke(procedure, result_type);
    if (!result)
        return fail(run, RtError::DllCall, function.name);
    std::optional<OtValue> value = ot_convert_dll_return(function.return_type, *result);
    if (!value)
        return fail(run, RtError::DllArgumentType, function.name);

    args.set_result(std::move(*value));
    call.write_back();
    return true;
}

} // namespace kv
