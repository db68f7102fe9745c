global type w_fuzz from window
end type
type variables
int id
declare own cursor for select a from t where b = :id for update of a;
end variables
on open;string s; date d; blob b
connect using sqlca;
select a, 'it''s' into :id :x, :s from t where d != :d;
end on
on close;string s; blob b
declare p procedure for 'sp' :s;
declare c dynamic cursor for sqlsa;
declare q dynamic procedure for sqlsa;
open own; fetch prior own into :id;
update t set a = :id -- note
where current of own;
delete from t; insert into t values (:s); close own; execute p;
selectblob a into :b from t; updateblob t set a = :b;
prepare sqlsa from :s; describe sqlsa into sqlda;
open dynamic c using descriptor sqlda; fetch c using descriptor sqlda;
execute dynamic q using :id, :s; execute sqlsa using :id; execute immediate "x";
commit; rollback; disconnect;
end on
