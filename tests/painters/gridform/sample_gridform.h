// A Gridform with every kind of object and edit style, two groups, a graph, a crosstab and retained rows.
#pragma once

#include <string_view>

namespace kv {

// Holds one complete Gridform as source text, a constant with no code of its own. The text runs
// from the bands through the table, with its columns, SELECT and retained rows, to the groups and
// then to the objects placed in the bands. Its parts refer to each other by number: a column
// object names its table column by id, counted from 1 in table order, so id=7 is amount and the
// tableblob's id=10 is scan, while band=trailer.1 belongs to the group of level 1. Moving a table
// column therefore means renumbering the ids and reordering the data values too.
inline constexpr std::string_view everything = R"src(release 3;
gridform(units=1 timer_interval=0 color=16777215 processing=0 print.documentname="Orders ~"all~"" print.margin.left=24)
header(height=40 color="536870912")
summary(height=30 color="536870912")
footer(height=20 color="536870912")
detail(height=90 color="536870912")
table(column=(type=char(20) update=yes key=yes name=code dbname="orders.code" initial="A~"1")
 column=(type=char(30) update=yes name=customer dbname="orders.customer" values="Acme	A/Bolt	B/")
 column=(type=char(1) update=yes name=paid dbname="orders.paid" values="Paid	Y/Paid	N")
 column=(type=char(1) name=size dbname="orders.size" values="Small	S/Large	L/")
 column=(type=char(2) name=state dbname="orders.state")
 column=(type=char(12) name=phone dbname="orders.phone" validation="len(phone) > 3" validationmsg="'Too short'")
 column=(type=number update=yes name=amount dbname="orders.amount")
 column=(type=date name=placed dbname="orders.placed" criteria.dialog=yes)
 column=(type=decimal(2) name=tax dbname="orders.tax")
 column=(type=blob name=scan dbname="orders.scan")
 retrieve="SELECT code, customer, paid, size, state, phone, amount, placed, tax FROM orders WHERE customer <> ~"x~""
 update="orders" updatewhere=1 updatekeyinplace=no
 filter="amount > 0" sort="customer A amount D ")
data("A1", "A", "Y", "S", "ny", "5551234", 12.5, 2026-01-02, 1.25,
     "B2", "B", "N", "L", "ca", "5559876", 40, 2026-02-03, 4)
group(level=1 header.height=24 header.color="536870912" trailer.height=20 trailer.color="536870912" by=("customer") newpage=yes)
group(level=2 header.height=20 header.color="536870912" trailer.height=18 trailer.color="536870912" by=("paid", "size"))
text(band=header text="Orders ~"today~" ~~" x="8" y="4" width="200" height="16" alignment="2" border="0"
     color="0" font.face="Arial" font.height="-10" font.weight="700" background.mode="1" background.color="536870912"
     tag="heading")
text(band=header.1 text="Customer" x="8" y="4" width="80" height="16" font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=1 x="8" y="2" width="60" height="16" tabsequence=10 border="5" edit.limit=20 edit.case=upper
       edit.autoselect=yes edit.format="!!" edit.required=yes font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=2 x="76" y="2" width="80" height="16" tabsequence=20 ddlb.limit=0 ddlb.allowedit=yes
       ddlb.sorted=yes ddlb.case=any ddlb.useasborder=yes font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=3 x="164" y="2" width="60" height="16" tabsequence=30 checkbox.text="Paid" checkbox.on="Y"
       checkbox.off="N" checkbox.scale=no checkbox.3d=yes font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=4 x="232" y="2" width="120" height="16" tabsequence=40 radiobuttons.columns=2
       radiobuttons.scale=no radiobuttons.3d=no font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=5 x="8" y="22" width="60" height="16" tabsequence=50 ddgf.name=d_states
       ddgf.displaycolumn=name ddgf.datacolumn=code ddgf.percentwidth=150 ddgf.limit=2 ddgf.allowedit=no
       ddgf.useasborder=yes ddgf.case=any font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=6 x="76" y="22" width="80" height="16" tabsequence=60 editmask.mask="###-####"
       editmask.spin=yes editmask.spinrange="0~~9" editmask.spinincr=1 font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=7 x="164" y="22" width="60" height="16" tabsequence=70 format="#,##0.00" alignment="1"
       edit.limit=0 edit.case=any edit.autoselect=no font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=8 x="232" y="22" width="60" height="16" tabsequence=80 criteria.required=yes
       editmask.mask="mm/dd/yy" font.face="Arial" font.height="-8" font.weight="400")
column(band=detail id=9 x="300" y="22" width="50" height="16" tabsequence=90 edit.limit=0 edit.case=any
       edit.autoselect=no font.face="Arial" font.height="-8" font.weight="400")
compute(band=trailer.1 name=customer_total expression="sum(amount for group 1)" format="#,##0.00" x="164" y="2"
        width="60" height="16" alignment="1" font.face="Arial" font.height="-8" font.weight="700")
compute(band=summary name=grand_total expression="sum(amount for all)" format="[general]" x="164" y="4" width="60"
        height="16" font.face="Arial" font.height="-8" font.weight="700")
rectangle(band=detail x="4" y="44" width="360" height="2" brush.hatch="6" brush.color="0" pen.style="0"
          pen.width="1" pen.color="0" background.mode="2" background.color="16777215")
line(band=footer x1="0" y1="2" x2="360" y2="2" pen.style="0" pen.width="2" pen.color="255")
ellipse(band=foreground x="300" y="4" width="20" height="20" brush.hatch="7" brush.color="65280" pen.style="0"
        pen.width="1" pen.color="0")
roundrectangle(band=background x="2" y="2" width="100" height="30" ellipseheight="8" ellipsewidth="8"
               brush.hatch="7" brush.color="12632256" pen.style="0" pen.width="1" pen.color="0")
bitmap(band=header x="320" y="2" width="32" height="32" filename="logo ~"a~".bmp" border="0" invert="1")
tableblob(band=detail x="8" y="50" width="120" height="36" table="orders" keyclause="code = :code"
          template="scan.ole" id=10 border="2" oleclass="Paint" clientname="'Order ' + code" name=scan)
graph(band=summary name=gr_amounts x="200" y="2" width="150" height="26" graphtype="2" range= 0 border="1"
      series="paid" category="customer" values="sum(amount for graph)" title="By ~"customer~""
      category.label="Customer" values.autoscale="1" title.dispattr.font.face="Arial" legend="2")
crosstab(band=summary name=ct_sizes x="8" y="2" width="150" height="26" border="2" columns="size" rows="customer"
         values="sum(amount for crosstab)" title="Sizes"
         crosscol=(border="0" cursor="HyperLink!" crosshdr=(header1=" "))
         crosscol=(width=60 border="1" color="255" summaries="sum(@col for all)"
                   crosshdr=(border="2" header1="@col" header2="~"sum~"")))
)src";

} // namespace kv
